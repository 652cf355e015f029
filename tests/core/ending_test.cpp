// A game may end however it likes. Each case runs the game of ending_game.cpp to one ending, on an
// X server, and looks at how the process ended (a sanitizer's report fails it too) and at its log.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>

#include "support/files.h"

namespace qlm::test {
namespace {

using ::testing::Combine;
using ::testing::HasSubstr;
using ::testing::Values;
using ::testing::ValuesIn;

struct Ending {
  const char* words;  ///< What ending_game does, in this order.
  bool quits;         ///< Whether a global's destructor calls Quit on the way out.
};

constexpr Ending kEndings[] = {
    {"return", false},
    {"exit", false},
    {"second-mode return", false},
    {"console-exit", false},
    {"guard return", true},
    {"guard console-exit", true},
    {"sdl-quit return", false},
    {"sdl-quit guard return", true},
    {"own-windows return", false},
    {"own-windows guard exit", true},
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << '"' << ending.words << '"'; }

class Endings : public ::testing::TestWithParam<std::tuple<const char*, Ending>> {};

TEST_P(Endings, LeaveNothingToCrashOnAndAQuitOnTheWayOutStopsAll) {
  const auto& [renderer, ending] = GetParam();
  const ScratchFolder folder;
  unsetenv("SDL_VIDEODRIVER");
  const std::string command = std::string(ENDING_GAME) + " " + renderer + " " + ending.words;

  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << command << " ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << command;
  const std::string log = ReadText("ending.log");
  EXPECT_THAT(log, HasSubstr("\n . Quillmar successfully initiated.\n"));
  if (ending.quits) {
    EXPECT_THAT(log, HasSubstr(" . [IStuffDPF] Interfaz deleted.\n\n . Quillmar successfully "
                               "closed.\n\nAfter Quit: SDL stopped, services gone\n"));
  }
}

std::string CaseName(const ::testing::TestParamInfo<Endings::ParamType>& info) {
  std::string name = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).words;
  for (char& letter : name) {
    if (letter == ' ' || letter == '-') letter = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Renderers, Endings,
                         Combine(Values("software", "opengl"), ValuesIn(kEndings)), CaseName);

}  // namespace
}  // namespace qlm::test
