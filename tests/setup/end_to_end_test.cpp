// One build's real programs in real windows, worked with xdotool. DEMO names that build's folder;
// LAUNCHER, when set, is the command that runs Windows programs, such as "wine".

#include <Quillmar/Quillmar.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "support/files.h"

// Last, because its macros take names that GoogleTest uses.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace qlm::test {
namespace {

using ::testing::AllOf;
using ::testing::ContainsRegex;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

template <class Condition>
void WaitFor(const std::string& what, Condition condition) {
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + 40s;
  while (!condition()) {
    if (steady_clock::now() > deadline) throw std::runtime_error("Waited in vain for " + what);
    std::this_thread::sleep_for(5ms);
  }
}

/// A command line, and all that it starts.
class Job {
 public:
  explicit Job(const std::string& command) {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("No pipe");
    group_ = fork();
    if (group_ == 0) {
      setpgid(0, 0);
      dup2(ends[1], STDOUT_FILENO);
      dup2(ends[1], STDERR_FILENO);
      execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
      _exit(127);
    }
    close(ends[1]);
    output_ = ends[0];
  }
  ~Job() {
    if (group_ > 0) kill(-group_, SIGKILL);
    close(output_);
  }
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  /// Waits for them all. @return What they printed, a sanitizer's report included.
  std::string Finish(int expected_exit_code = 0) {
    std::string output;
    for (char byte = 0; read(output_, &byte, 1) == 1;) output += byte;
    int status = -1;
    waitpid(std::exchange(group_, 0), &status, 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, expected_exit_code) << output;
    return output;
  }

 private:
  pid_t group_ = 0;
  int output_ = -1;
};

std::string Xdotool(const std::string& arguments) { return Job("xdotool " + arguments).Finish(); }

struct Point {
  int x, y;
};

// In the default skin.
constexpr Point kGeneral = {80, 80}, kVideo = {215, 80}, kAudio = {350, 80};
constexpr Point kExit = {60, 372}, kSave = {265, 372}, kPlay = {365, 372};

/// The command that starts the program `name` of the folder.
std::string Program(const std::string& name) {
  const char* launcher = std::getenv("LAUNCHER");
  return launcher ? std::string(launcher) + " " + name + ".exe" : "./" + name;
}

class EndToEnd : public ::testing::Test {
 protected:
  EndToEnd() {
    for (const char* file :
         {"setup", "game", "setup.exe", "game.exe", "Quillmar.dynlib", "setup.dpf"}) {
      if (exists(demo_ / file)) copy_file(demo_ / file, file);
    }
    // A Windows program chooses its own driver.
    if (!std::getenv("LAUNCHER")) setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_VIDEO_WINDOW_POS", "0,0", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Quillmar.Init(0);
    Xdotool("mousemove 400 20");
  }

  ~EndToEnd() override {
    Quillmar.Quit();
    XCloseDisplay(display_);
  }

  std::string Pixels(Point corner, unsigned width, unsigned height) const {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), corner.x, corner.y, width,
                              height, AllPlanes, ZPixmap);
    std::string pixels(image->data, static_cast<std::size_t>(image->bytes_per_line) * height);
    XDestroyImage(image);
    return pixels;
  }

  /// Until setup has taken in all input and shown the result. Its logo steps in each logic frame,
  /// so this holds however slow the machine is.
  void Settle() const {
    const auto logo = [this] { return Pixels({13, 9}, 48, 48); };
    for (int frame = 0; frame < 3; ++frame) {
      WaitFor("the logo to move", [&, last = logo()] { return logo() != last; });
    }
  }

  /// Clicks there: with a mouse whose button is held until setup has seen it, or with a
  /// touchpad, whose tap sends the press and the release together.
  void ClickAt(Point point) const {
    const std::string move = "mousemove " + std::to_string(point.x) + " " + std::to_string(point.y);
    if (tapping_) {
      Xdotool(move + " mousedown 1 mouseup 1");
      return;
    }
    Xdotool(move + " mousedown 1");
    Settle();
    Xdotool("mouseup 1");
  }

  void Click(std::initializer_list<Point> points) const {
    for (const Point point : points) {
      ClickAt(point);
      Settle();
    }
  }

  /// For a button that ends setup.
  void ClickLast(Point point) const { ClickAt(point); }

  /// What the options look like on each tab; the memory figure is left out.
  std::vector<std::string> Tabs() const {
    std::vector<std::string> tabs;
    for (const Point tab : {kGeneral, kVideo, kAudio}) {
      Click({tab});
      tabs.push_back(Pixels({0, 104}, 430, 50) + Pixels({0, 176}, 430, 174));
    }
    return tabs;
  }

  /// Until the program that writes the log has stopped the engine, which it does last.
  static void AwaitEnd(const char* log) {
    WaitFor(std::string("the end in ") + log,
            [log] { return ReadText(log).find("successfully closed") != std::string::npos; });
  }

  /// No errors, warnings or leaks; but for the lines that hold `expected`, if given.
  static void ExpectCleanEnd(const char* log, const std::string& expected = "") {
    std::istringstream lines(ReadText(log));
    std::string rest;
    for (std::string line; std::getline(lines, line);) {
      if (expected.empty() || line.find(expected) == std::string::npos) rest += line + '\n';
    }
    EXPECT_THAT(rest, AllOf(HasSubstr("Quillmar successfully closed"),
                            Not(ContainsRegex("Error|Warning|[Ll]eak"))));
  }

  static void ExpectFailure(const std::string& message, const std::string& environment = "") {
    EXPECT_EQ(Job(environment + " " + Program("setup")).Finish(1), "");
    EXPECT_THAT(ReadText("Setup.log"), HasSubstr(" \xB7 [Init Error] - " + message));
  }

  /// The player's whole session: options chosen on each tab, saved, shown again when setup
  /// starts anew, and the game started with them and ended with the Escape key.
  void ChooseSaveAndPlay() const;

  std::filesystem::path demo_ = std::getenv("DEMO");
  ScratchFolder folder_;
  Display* display_ = XOpenDisplay(nullptr);
  bool tapping_ = false;
};

void EndToEnd::ChooseSaveAndPlay() const {
  Job first(Program("setup"));
  Settle();
  Click({kPlay});  // Disabled as yet.
  Click({{32, 318}, kVideo, {168, 164}, {32, 288}});
  // Stereo, then Multichannel: 8-bit samples in four channels.
  Click({kAudio, {168, 208}, {304, 208}, {304, 229}, {390, 293}, {114, 320}, kSave});
  const std::vector<std::string> chosen = Tabs();
  ClickLast(kExit);
  AwaitEnd("Setup.log");
  EXPECT_EQ(first.Finish(), "");

  Quillmar_Main::sConfig saved{};
  ASSERT_EQ(Quillmar.LoadConfig("config.dpf", "config.xml", &saved), 1);
  EXPECT_EQ(std::tuple(saved.mtfriendly, saved.resolutionx, saved.resolutiony, saved.window),
            std::tuple(0, 800, 600, WINDOW_NOFRAME));
  EXPECT_EQ(std::tuple(saved.format, saved.frequency, saved.mode), std::tuple(AUDIO_S8, 22050, 4));
  EXPECT_GT(saved.musicvol, 230);
  EXPECT_LT(saved.soundvol, 25);

  Job second(Program("setup"));
  Settle();
  EXPECT_TRUE(Tabs() == chosen);
  ClickLast(kPlay);
  WaitFor("the game", [] { return ReadText("Game.log").find("Video") != std::string::npos; });
  EXPECT_THAT(ReadText("Game.log"),
              ContainsRegex("Video 800x600, .* Sound on: 22050 Hz, 8 bits, 4 channels"));
  WaitFor("the game's window of 800x600", [] {
    // A window that the search finds may be gone before its size is asked.
    const std::string found =
        Job("xdotool search --onlyvisible --name 'sample game$' getwindowgeometry 2>&1 || true")
            .Finish();
    return found.find("800x600") != std::string::npos;
  });
  Xdotool(tapping_ ? "mousemove 600 500 keydown Escape keyup Escape"
                   : "mousemove 600 500 keydown Escape");
  AwaitEnd("Game.log");
  EXPECT_EQ(second.Finish(), "");
  Xdotool("keyup Escape");
  ExpectCleanEnd("Setup.log");
  ExpectCleanEnd("Game.log");
}

TEST_F(EndToEnd, WhatThePlayerSavesIsShownAgainAndTheGameStartsWithIt) { ChooseSaveAndPlay(); }

TEST_F(EndToEnd, NoTapOfATouchpadOrOfAKeyIsLost) {
  tapping_ = true;
  ChooseSaveAndPlay();
}

TEST_F(EndToEnd, TheGameDrawsThroughOpenGlWhenThePlayerChoosesIt) {
  constexpr Point kOpenGl = {32, 143};
  constexpr Point kHardSpeed = {237, 309};
  // Mesa's driver leaves allocations behind when it is unloaded, and a leak checker can then tell
  // them from nobody's. The OpenGL tests keep it loaded, and check the renderer for leaks there.
  Job setup("LSAN_OPTIONS=detect_leaks=0 " + Program("setup"));
  Settle();
  Click({kVideo, kOpenGl, kHardSpeed, kSave});
  ClickLast(kPlay);
  WaitFor("the game", [] { return ReadText("Game.log").find("Video") != std::string::npos; });
  EXPECT_THAT(ReadText("Game.log"), HasSubstr("Video 640x480, 32 bits, renderer 64."));

  // The game paints its background (12, 16, 40) all over, and the ball and the text on it.
  Xdotool("search --sync --onlyvisible --name 'sample game$'");
  WaitFor("the background", [this] {
    const std::string corner = Pixels({630, 470}, 1, 1);
    return corner.size() >= 3 && corner.substr(0, 3) == "\x28\x10\x0C";
  });
  Xdotool("mousemove 320 240 keydown Escape");
  EXPECT_EQ(setup.Finish(), "");
  Xdotool("keyup Escape");
  // The overlay windows' fonts take their alpha in video memory.
  ExpectCleanEnd("Game.log", "[CFont::SetAlpha(128)] Warning: on-the-fly surface conversion.");
}

/// The sample game, worked in step with its frames: it moves its ball in every logic frame, so a
/// change on the screen shows that one has passed. A reading may catch a frame half drawn, which
/// counts as a change of its own, so every wait takes twice the frames it needs.
class GameTest : public EndToEnd {
 protected:
  // A key held through a slow frame must not come again.
  GameTest() {
    XKeyboardControl control{};
    control.auto_repeat_mode = AutoRepeatModeOff;
    XChangeKeyboardControl(display_, KBAutoRepeatMode, &control);
    XFlush(display_);
  }

  /// Until the game has shown `count` new frames, and at least `milliseconds` have passed.
  void Frames(int count, int milliseconds = 0) const {
    const auto earliest =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (int frame = 0; frame < count; ++frame) {
      WaitFor("a frame of the game", [this, last = Screen()] { return Screen() != last; });
    }
    std::this_thread::sleep_until(earliest);
  }

  /// Holds the key until a logic frame has read it, since the console reads the keyboard's state,
  /// and lets it go for long enough that the same key may type again.
  void Press(const std::string& key) const {
    Xdotool("keydown " + key);
    Frames(4, 100);
    Xdotool("keyup " + key);
    Frames(4, 50);
  }

  /// Presses the key and lets it go at once, so that both come together, and waits for long
  /// enough that the same key may type again.
  void Tap(const std::string& key) const {
    Xdotool("keydown " + key + " keyup " + key);
    Frames(4, 150);
  }

  /// Types the line and presses Return, with each key held or tapped.
  void Type(const std::string& line, bool tapped = false) const {
    const auto key = [this, tapped](const std::string& name) { tapped ? Tap(name) : Press(name); };
    for (const char character : line) {
      key(character == ' ' ? "space" : character == '.' ? "period" : std::string(1, character));
    }
    key("Return");
  }

  /// Until the game that was started is running, with the pointer and so the keyboard over it.
  void AwaitGame() const {
    Xdotool("search --sync --onlyvisible --name 'sample game$'");
    WaitFor("the game", [] { return ReadText("Game.log").find("Video") != std::string::npos; });
    MoveMouse(100, 440);
  }

  /// Moves the mouse, and waits until a logic frame has seen it there.
  void MoveMouse(int x, int y) const {
    Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y));
    Frames(4, 50);
  }

  std::string Screen() const { return Pixels({0, 0}, 640, 480); }
};

/// The numbers in the last line of `lines` that starts with `start`.
std::pair<int, int> LastPair(const std::string& lines, const std::string& start) {
  std::pair<int, int> pair{-1, -1};
  const std::size_t at = lines.rfind(start);
  if (at != std::string::npos) {
    std::sscanf(lines.c_str() + at + start.size(), "%d,%d", &pair.first, &pair.second);
  }
  return pair;
}

TEST_F(GameTest, ThePlayerTypesIntoTheConsoleAndDragsTheDebugWindow) {
  for (const Uint8 renderer : {RENDER_DEFAULT, RENDER_OPENGL}) {
    SCOPED_TRACE(renderer);
    std::filesystem::remove("console.txt");
    Quillmar.config.renderer = renderer;
    Quillmar.config.accel = ACCEL_HARDSPEED;
    ASSERT_EQ(Quillmar.SaveConfig("config.dpf", "config.xml"), 1);
    Job game("LSAN_OPTIONS=detect_leaks=0 " + Program("game"));  // See the OpenGL test above.
    AwaitGame();
    Press("grave");
    for (const char* line :
         {"debug enable 1", "debug show", "debug list", "con history clear", "debug move"}) {
      Type(line);
    }
    // The console (blue, half translucent) lies over the game's dark blue background.
    const std::string pixel = Pixels({630, 10}, 1, 1);  // Blue, green, red.
    ASSERT_GE(pixel.size(), 3U);
    EXPECT_GT(static_cast<unsigned char>(pixel[0]), 90);
    EXPECT_LT(static_cast<unsigned char>(pixel[2]), 30);

    // The drag follows the mouse as the logic frames see it, and each motion moves the window by
    // the way since the last one: the one past the end brings the last step in.
    MoveMouse(300, 300);
    Xdotool("mousedown 1");
    Frames(4, 50);
    for (int step = 1; step <= 5; ++step) MoveMouse(300 + 10 * step, 300 + 6 * step);
    MoveMouse(351, 330);
    Xdotool("mouseup 1");

    // Up brings back the one line in the history, and stays there should a held key repeat.
    MoveMouse(100, 440);
    Press("Up");
    Press("Return");
    Type("con save console.txt");
    WaitFor("the saved text", [] { return std::filesystem::exists("console.txt"); });
    Xdotool("keydown Escape");
    EXPECT_EQ(game.Finish(), "");
    Xdotool("keyup Escape");

    const std::string text = ReadText("console.txt");
    EXPECT_THAT(text, HasSubstr("debug enable 1\n Debug window enabled\n"));
    EXPECT_THAT(text, HasSubstr("con history clear\n Console history cleared\n"));
    EXPECT_THAT(text, HasSubstr("debug move\n Current debug position (213,240)\n"));
    EXPECT_THAT(text, ContainsRegex("debug list\n frames [0-9]+ [0-9]+\\.[0-9]{4}\n x [0-9]+\n "
                                    "y [0-9]+\n"));
    EXPECT_THAT(text, Not(HasSubstr("Syntax error")));
    // Dragged by (50, 30); the last motion may have counted its own pixel too.
    const auto [x, y] = LastPair(text, "debug move\n Current debug position (");
    EXPECT_NEAR(x, 263, 1);
    EXPECT_EQ(y, 270);
  }
}

TEST_F(GameTest, KeyTapsOfNoLengthTypeIntoTheConsole) {
  Job game("LSAN_OPTIONS=detect_leaks=0 " + Program("game"));
  AwaitGame();
  Tap("grave");
  Type("con history clear", true);
  Type("con save console.txt", true);
  WaitFor("the saved text", [] { return std::filesystem::exists("console.txt"); });
  Xdotool("keydown Escape");
  EXPECT_EQ(game.Finish(), "");
  Xdotool("keyup Escape");
  EXPECT_THAT(ReadText("console.txt"),
              EndsWith("\ncon history clear\n Console history cleared\n\ncon save console.txt\n"));
}

TEST_F(EndToEnd, ItRunsWithoutSoundAndEscapeEndsItWithoutSaving) {
  Job setup("SDL_AUDIODRIVER=none " + Program("setup"));
  Settle();
  Click({kVideo});
  Xdotool("search --name '^Quillmar sample game - Setup$'");
  Xdotool("keydown Escape");
  EXPECT_EQ(setup.Finish(), "");
  Xdotool("keyup Escape");
  EXPECT_FALSE(std::filesystem::exists("config.dpf"));
}

TEST_F(EndToEnd, AStartThatFailsSaysWhyAndExitsWithOne) {
  ExpectFailure("Couldn\xB4t initialize Quillmar: ", "DISPLAY=");
  std::filesystem::copy_file(NO_VIDEO_MODE, "no_video_mode.so");
  ExpectFailure("Couldn\xB4t set video mode 430x400: No mode today\n",
                "LD_PRELOAD=./no_video_mode.so ASAN_OPTIONS=verify_asan_link_order=0");

  const int package = IStuffDPF->Open("setup.dpf");
  const sDataBlock font = {"quill_font", "FONT2", 0, 0, 0, nullptr};
  IStuffDPF->Delete(package, &font);
  IStuffDPF->Close(package);
  ExpectFailure("Couldn't load graphic resource: 'quill_font'.\n");

  WriteFile("layout.xml", "<layout appname='Only this'/>");
  const int layout = Quillmar.XMLOpen("layout.xml");
  Quillmar.XMLSave(layout, "setup.dpf", "layout.xml");
  Quillmar.XMLClose(layout);
  ExpectFailure("Couldn\xB4t parse layout.xml file. Error code: 12\n");

  std::filesystem::remove("setup.dpf");
  ExpectFailure("Couldn\xB4t parse layout.xml file. Error code: 1\n");
}

TEST_F(EndToEnd, TheMacOsBuildGetsSdlOnlyThroughTheEngine) {
  const std::string needed = Job("readelf --dynamic setup").Finish();
  const bool is_macos = demo_.filename() == "macos";
  EXPECT_EQ(needed.find("[Quillmar.dynlib]") != std::string::npos, is_macos);
  EXPECT_EQ(needed.find("SDL") != std::string::npos, !is_macos);
}

}  // namespace
}  // namespace qlm::test
