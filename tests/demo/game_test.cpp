// The games that a new user starts from: the README's minimal game and the sample game of each
// build. Each runs in a real window on an X server, under a watchdog, and is ended as a desktop or
// a terminal ends a program.

#include <Quillmar/Quillmar.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "support/files.h"

// Last, because its macros take names that GoogleTest uses.
#include <X11/Xlib.h>

namespace qlm::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using namespace std::chrono_literals;

struct Game {
  const char* name;
  const char* program;
  const char* title;
  const char* log;
};

const Game kGames[] = {
    {"Readme", README_GAME, "Minimal game", "game.log"},
    {"SampleOfTheWindowsBuild", DEMO "/windows/game", "Quillmar sample game", "Game.log"},
    {"SampleOfTheMacOsBuild", DEMO "/macos/game", "Quillmar sample game", "Game.log"},
};

void PrintTo(const Game& game, std::ostream* out) { *out << game.name; }

/// The game, started as a shell starts a program.
class Running {
 public:
  explicit Running(const Game& game) : game_(game) {
    process_ = fork();
    if (process_ == 0) {
      for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, SIG_DFL);
      execl(game.program, game.program, nullptr);
      _exit(127);
    }
  }
  ~Running() {
    if (process_ <= 0) return;
    kill(process_, SIGKILL);
    waitpid(process_, nullptr, 0);
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

  /// Until its window is shown. @return The window, 0 when none came.
  Window AwaitWindow() const {
    const std::string command =
        std::string("timeout 30 xdotool search --sync --onlyvisible --name '^") + game_.title +
        "$' 2>/dev/null";
    FILE* search = popen(command.c_str(), "r");
    unsigned long window = 0;
    if (std::fscanf(search, "%lu", &window) != 1) window = 0;
    pclose(search);
    return window;
  }

  void Signal(int signal) const { kill(process_, signal); }

  /// Waits a while for it to end. @return Its exit code, or -1 when it is still running or died
  /// of a signal, in which case it is killed.
  int Finish() {
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    int status = 0;
    while (waitpid(process_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(10ms);
    }
    process_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  const Game& game_;
  pid_t process_ = 0;
};

/// What a window manager sends when the window's close button is clicked.
void RequestClose(Window window) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &close);
  XCloseDisplay(display);
}

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::copy_file(DEMO "/windows/setup.dpf", "setup.dpf");  // The sample game's.
  }

  ScratchFolder folder_;
};

struct Ending {
  const char* name;
  int signal;  ///< 0 for the close request.
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class EndsLikeAnyWindow : public GameFixture,
                          public ::testing::WithParamInterface<std::tuple<Game, Ending>> {};

TEST_P(EndsLikeAnyWindow, AndStopsTheEngine) {
  const auto& [game, ending] = GetParam();
  Running running(game);
  const Window window = running.AwaitWindow();
  ASSERT_NE(window, 0U) << "no window came";
  if (ending.signal == 0) {
    RequestClose(window);
  } else {
    running.Signal(ending.signal);
  }
  EXPECT_EQ(running.Finish(), 0) << "still running, or killed";
  EXPECT_THAT(ReadText(game.log), HasSubstr("Quillmar successfully closed"));
}

constexpr Ending kEndings[] = {{"CloseButton", 0}, {"CtrlC", SIGINT}, {"Sigterm", SIGTERM}};

std::string CaseName(const ::testing::TestParamInfo<EndsLikeAnyWindow::ParamType>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Games, EndsLikeAnyWindow,
                         ::testing::Combine(::testing::ValuesIn(kGames),
                                            ::testing::ValuesIn(kEndings)),
                         CaseName);

class SampleGame : public GameFixture, public ::testing::WithParamInterface<Game> {};

/// Runs the sample game with the configuration, until it has opened its window.
/// @return Its log.
std::string Play(const Game& game, const Quillmar_Main::sConfig& config) {
  EXPECT_EQ(Quillmar.SaveConfig("config.dpf", "config.xml", &config), 1);
  Running running(game);
  EXPECT_NE(running.AwaitWindow(), 0U);
  running.Signal(SIGTERM);
  EXPECT_EQ(running.Finish(), 0);
  return ReadText(game.log);
}

TEST_P(SampleGame, SaysWhySoundIsOff) {
  ASSERT_EQ(Quillmar.Init(0), 1);
  Quillmar_Main::sConfig config = Quillmar.config;
  config.enable = 1;

  // No driver of that name: the game gets the same error as any program would.
  setenv("SDL_AUDIODRIVER", "none", 1);
  ASSERT_EQ(ISoundFX->Init(config.frequency, static_cast<Uint16>(config.format), config.mode,
                           config.buffer),
            0);
  const std::string reason = SDL_GetError();
  ASSERT_FALSE(reason.empty());
  std::string log = Play(GetParam(), config);
  EXPECT_THAT(log, HasSubstr("\nSound cannot start: " + reason + "\n"));
  EXPECT_THAT(log, HasSubstr(" Sound off: "));

  config.enable = 0;
  log = Play(GetParam(), config);
  EXPECT_THAT(log, HasSubstr("\nSound is off, as the player chose.\n"));
  EXPECT_THAT(log, Not(HasSubstr("cannot start")));

  setenv("SDL_AUDIODRIVER", "dummy", 1);
  config.enable = 1;
  log = Play(GetParam(), config);
  EXPECT_THAT(log, HasSubstr(" Sound on: "));
  EXPECT_THAT(log, Not(HasSubstr("Sound is off")));
  EXPECT_THAT(log, Not(HasSubstr("cannot start")));
  Quillmar.Quit();
}

std::string BuildName(const ::testing::TestParamInfo<Game>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Builds, SampleGame, ::testing::Values(kGames[1], kGames[2]), BuildName);

}  // namespace
}  // namespace qlm::test
