// The Win32 host of setup, on Windows itself.

#include "setup/host/host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/files.h"

namespace setup::host {
namespace {

namespace fs = std::filesystem;
using ::testing::Le;

/// A started program runs on its own, so the test waits for what it leaves.
bool Appears(const fs::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class WindowsHost : public ::testing::Test {
 protected:
  WindowsHost() { copy_file(recorder_, "record arguments.exe"); }

  // Beside this program, which is started in its own folder.
  fs::path recorder_ = fs::absolute("record_arguments.exe");
  qlm::test::ScratchFolder folder_;
};

TEST_F(WindowsHost, ACommandLineStartsItsProgramWithItsArgumentsAsTheyStand) {
  ASSERT_TRUE(StartCommandLine(R"("record arguments.exe" one "two three" \"four\")"));
  ASSERT_TRUE(Appears("arguments.txt"));
  EXPECT_EQ(qlm::test::ReadText("arguments.txt"), "one\ntwo three\n\"four\"\n");
  EXPECT_FALSE(StartCommandLine("missing.exe"));
}

TEST_F(WindowsHost, AProgramPathWithBlanksStartsWithoutArguments) {
  ASSERT_TRUE(StartProgram("record arguments.exe"));
  ASSERT_TRUE(Appears("arguments.txt"));
  EXPECT_EQ(qlm::test::ReadText("arguments.txt"), "");
}

TEST_F(WindowsHost, ADocumentReachesTheOpenerAsOneArgument) {
  fs::create_directory("a & b");
  qlm::test::WriteFile("a & b/mark it.bat", "@echo opened> opened.txt\r\n");
  EXPECT_TRUE(OpenDocument("a & b\\mark it.bat", true));
  EXPECT_TRUE(Appears("opened.txt"));
  // A quote would end the argument early, and what follows could be run: nothing is started.
  EXPECT_FALSE(OpenDocument("x\" & \"record arguments.exe", false));
}

TEST_F(WindowsHost, MemoryIsMeasured) {
  EXPECT_GT(AvailableMemory(), 0U);
  EXPECT_THAT(AvailableMemory(), Le(TotalMemory()));
}

}  // namespace
}  // namespace setup::host
