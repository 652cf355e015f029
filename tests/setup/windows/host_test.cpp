// The Win32 hosts of setup and of the engine, on Windows itself.

#include "setup/host/host.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/platform/window_driver.h"
#include "setup/host/command_line.h"
#include "support/files.h"

namespace setup::host {
namespace {

namespace fs = std::filesystem;
using ::testing::Le;

/// A started program runs on its own, so the test waits for what it leaves.
bool Appears(const fs::path& path) {
  // The steady clock keeps a change of the system time from cutting the wait short or drawing it
  // out.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class WindowsHost : public ::testing::Test {
 protected:
  // The copy's name has a blank, so a command line that is not quoted properly would break at it.
  WindowsHost() { copy_file(recorder_, "record arguments.exe"); }

  // Beside this program, which is started in its own folder.
  fs::path recorder_ = fs::absolute("record_arguments.exe");
  // Declared after recorder_, whose path is therefore made absolute before this folder exists.
  qlm::test::ScratchFolder folder_;
};

TEST_F(WindowsHost, ACommandLineStartsItsProgramWithItsArgumentsAsTheyStand) {
  // The plain quotes group "two three" into one argument, while the escaped ones reach the program
  // as characters.
  ASSERT_TRUE(StartCommandLine(R"("record arguments.exe" one "two three" \"four\")"));
  ASSERT_TRUE(Appears("arguments.txt"));
  EXPECT_EQ(qlm::test::ReadText("arguments.txt"), "one\ntwo three\n\"four\"\n");
  EXPECT_FALSE(StartCommandLine("missing.exe"));
}

TEST_F(WindowsHost, AQuotedArgumentReachesTheProgramAsItWas) {
  std::string line = R"("record arguments.exe")";
  // A backslash before the closing quote would escape it and join the next argument on, so those
  // at the end must be doubled, while the ones inside `a\\b` stay as they are. The empty text has
  // to arrive as an argument of its own, seen as the last blank line.
  for (const char* text : {R"(C:\Games\Docs\)", R"(\\host\share\\)", R"(a\\b c\)", ""}) {
    line += ' ' + QuoteArgument(text).value();
  }
  ASSERT_TRUE(StartCommandLine(line));
  ASSERT_TRUE(Appears("arguments.txt"));
  EXPECT_EQ(qlm::test::ReadText("arguments.txt"),
            "C:\\Games\\Docs\\\n\\\\host\\share\\\\\na\\\\b c\\\n\n");
}

TEST_F(WindowsHost, AProgramPathWithBlanksStartsWithoutArguments) {
  ASSERT_TRUE(StartProgram("record arguments.exe"));
  ASSERT_TRUE(Appears("arguments.txt"));
  // Had the path been split at its blank, a part of it would have turned up here as an argument.
  EXPECT_EQ(qlm::test::ReadText("arguments.txt"), "");
}

TEST_F(WindowsHost, ADocumentReachesTheOpenerAsOneArgument) {
  fs::create_directory("a & b");
  // The folder's name has blanks and an ampersand, which separates commands in the Windows shell,
  // so opened.txt appears only if the path stays in one piece.
  qlm::test::WriteFile("a & b/mark it.bat", "@echo opened> opened.txt\r\n");
  EXPECT_TRUE(OpenDocument("a & b\\mark it.bat", false));
  EXPECT_TRUE(Appears("opened.txt"));
  // A quote would end the argument early, and what follows could be run, so it is refused.
  EXPECT_FALSE(OpenDocument("x\" & \"record arguments.exe", false));
  EXPECT_FALSE(StartProgram("x\" \"record arguments.exe"));
}

TEST(WindowDriver, AChosenDriverReachesSdlButOneThatTheUserSetStays) {
  // A set windib or directx gives way to the request, but dummy stays. The request for qlmGL ends
  // as windib.
  const struct {
    const char* set;
    const char* requested;
    const char* chosen;
  } cases[] = {
      {"", "directx", "directx"},
      {"windib", "directx", "directx"},
      {"directx", "qlmGL", "windib"},
      {"dummy", "directx", "dummy"},
  };
  for (const auto& [set, requested, chosen] : cases) {
    _putenv_s("SDL_VIDEODRIVER", set);
    qlm::platform::RequestWindowDriver(requested);
    EXPECT_STREQ(SDL_getenv("SDL_VIDEODRIVER"), chosen) << set << ", " << requested;
  }
}

TEST_F(WindowsHost, MemoryIsMeasured) {
  EXPECT_GT(AvailableMemory(), 0U);
  EXPECT_THAT(AvailableMemory(), Le(TotalMemory()));
}

}  // namespace
}  // namespace setup::host
