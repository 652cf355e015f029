/*
 * Checks that setup starts the game and opens documents with exactly the arguments meant, and that
 * it splits command lines, quotes arguments and writes figures correctly. Small shell scripts
 * stand in for the programs and write to the file `calls`; a test installs one, fills in `GUI`,
 * starts it, and compares the calls and the log. Expectations differ by build: the macOS one takes
 * the target whole as a path, the other splits it as a command line.
 */
#include "setup/launch.h"

#include <fcntl.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>

#include "setup/host/command_line.h"
#include "setup/macos/system.h"
#include "setup_test.h"

namespace setup {
namespace {

using Words = std::vector<std::string>;

class Launch : public EngineTest {
 protected:
  Launch() {
    std::filesystem::create_directory("bin");
    // Only programs in this folder can now be found by name, so an opener installed on the machine
    // never runs. The scripts manage because they name their shell by its full path and use its
    // built-in commands.
    setenv("PATH", std::filesystem::absolute("bin").c_str(), 1);
  }

  ~Launch() override {
    // The path and `GUI` belong to the whole process and would carry over into the next test.
    setenv("PATH", usual_path_.c_str(), 1);
    GUI = {};
  }

  /// Makes a program that notes its arguments.
  static void Install(const std::filesystem::path& path) {
    // The brackets show where one argument ends and the next begins; a run without arguments
    // leaves an empty line.
    WriteFile(path, "#!/bin/sh\n{ for each; do printf '[%s]' \"$each\"; done; echo; } >>calls\n");
    permissions(path, std::filesystem::perms::owner_all);
  }

  /// A line for each run of such a program since the last call.
  static std::string TakeCalls() {
    EXPECT_EQ(wait(nullptr), -1) << "A zombie was left.";  // Either way, it waits for their end.
    std::string calls = ReadFile("calls");
    WriteFile("calls", "");
    return calls;
  }

 private:
  // Copied before the constructor's body replaces the variable.
  std::string usual_path_ = std::getenv("PATH");
};

TEST_F(Launch, TheTargetIsACommandLineOnWindowsAndAPathOnMacOs) {
  Install("my game");
  // As a command line this asks for a program "my" with the argument "game", which does not exist;
  // as a path it names the script.
  GUI.target = "my game";
  Execute();
  EXPECT_EQ(TakeCalls(), IsMacOs() ? "\n" : "");
  GUI.target = R"(".\my game" -x "a b" $HOME;>c)";
  Execute();
  EXPECT_EQ(TakeCalls(), IsMacOs() ? "" : "[-x][a b][$HOME;>c]\n");

  const std::string failure =
      " \xB7 [Execute Error] - Couldn\xB4t execute the target application\n";
  const std::string success =
      " \xB7 [Execute Info] - '" + GUI.target + "' was successfully executed!\n";
  // The macOS build fails on the second target and logs nothing for the first, which it did start.
  EXPECT_EQ(TakeLog(), IsMacOs() ? failure : failure + success);
}

TEST_F(Launch, TheGameInheritsNeitherOpenFilesNorIgnoredSignals) {
  Install("game");
  // Rewrites the script but keeps its permission to run. It adds "file" if descriptor 9 is open,
  // and "signal" if it survives an alarm, which happens only when the signal is still ignored.
  WriteFile("game",
            "#!/bin/sh\nexec 2>&-\necho started >calls; echo >&9 && echo file >>calls\n"
            "kill -ALRM $$; echo signal >>calls\n");
  // The copy is not marked to close on exec, so a started program would inherit it unless the
  // launch prevents that.
  const int file = fcntl(STDOUT_FILENO, F_DUPFD, 9);
  const auto usual = std::signal(SIGALRM, SIG_IGN);
  GUI.target = "game";
  Execute();
  std::signal(SIGALRM, usual);
  close(file);
  EXPECT_EQ(TakeCalls(), "started\n");
}

TEST_F(Launch, ADocumentReachesTheOpenerAsOneArgumentAndNeverAsAnOption) {
  GUI.custom = {{{1, "a \"b\" $(c); `d` %s", ""}, {2, "--help", ""}, {2, "", ""}}};
  OpenData(1);
  EXPECT_EQ(TakeLog(), IsMacOs() ? "" : " \xB7 [OpenData() Error] - Couldn\xB4t open '--help'\n");

  Install("bin/xdg-open");
  // A leading dash gets "./" before it, so that the opener cannot take the name for an option.
  // Empty data and index 3, one past the entries, start nothing.
  const Words calls = {"[a \"b\" $(c); `d` %s]\n", "[./--help]\n", "", ""};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    OpenData(i);
    EXPECT_EQ(TakeCalls(), calls[i]);
  }
}

TEST(CommandLine, IsSplitByTheRulesOfWindows) {
  // In the program's name a backslash is always plain. In later words it matters only before a
  // quote: two give one backslash and a quote that delimits, three give one backslash and a
  // literal quote. So a folder ending in a single backslash swallows its closing quote and the
  // word after it, as in the last case.
  const std::pair<const char*, Words> cases[] = {
      {" \t", {}},
      {R"("c:\my dir\"game  a)", {R"(c:\my dir\game)", "a"}},
      {R"(g "" a"b c"d 'e f')", {"g", "", "ab cd", "'e", "f'"}},
      {R"(g a\\b \"c "d\\" \\\"e f\)", {"g", R"(a\\b)", R"("c)", R"(d\)", R"(\"e)", R"(f\)"}},
      {R"(g "a""b" "open end)", {"g", R"(a"b)", "open end"}},
      {R"(g "C:\Games\Docs\\" "\\host\share\\\\")",
       {"g", R"(C:\Games\Docs\)", R"(\\host\share\\)"}},
      {R"(g "C:\Games\Docs\" x)", {"g", R"(C:\Games\Docs" x)"}}};
  for (const auto& [line, words] : cases) EXPECT_EQ(host::SplitCommandLine(line), words) << line;
}

TEST(CommandLine, AQuotedArgumentIsSplitOffAsItWas) {
  for (const std::string text : {R"(C:\Games\Docs\)", R"(\\host\share\\)", R"(\)", "",
                                 R"(a\\b c\d)", R"(\ \)", "a & b %PATH% 'c'"}) {
    // Checked by splitting it again: a final backslash must be doubled before the closing quote,
    // and an empty text must still count as an argument.
    const std::optional<std::string> argument = host::QuoteArgument(text);
    ASSERT_TRUE(argument) << text;
    EXPECT_EQ(host::SplitCommandLine("opener " + *argument), Words({"opener", text})) << *argument;
  }
  // A quote could end the argument early and make what follows another one, so it is refused.
  for (const char* text : {R"(x" & "y)", R"(x\" & \"y)", "\""}) {
    EXPECT_EQ(host::QuoteArgument(text), std::nullopt) << text;
  }
}

TEST(Figures, ItoaDropsTheHighDigitsThatDoNotFit) {
  const std::pair<int, const char*> cases[] = {{0, "0"},
                                               {-5, "-5"},
                                               {999999999, "999999999"},
                                               {1234567890, "234567890"},
                                               {-123456789, "-23456789"},
                                               {INT32_MIN, "-47483648"}};
  // Room for nine characters and the terminator. A minus sign takes one of them, so -123456789
  // keeps just eight digits.
  char text[10];
  for (const auto& [value, expected] : cases)
    EXPECT_STREQ(_itoa(value, text, sizeof text), expected);
}

TEST(Figures, TheMemoryIsTheMachines) {
  // 48 GiB in bytes does not fit in 32 bits, so the shift has to be done in 64; divided by 2^20 it
  // gives 48 * 1024 = 49152.
  EXPECT_EQ(host::Megabytes(std::uint64_t{48} << 30), 49152);
  EXPECT_GT(kBuild.memory_megabytes(), 0);
  EXPECT_LE(kBuild.memory_megabytes(), getAvailableMemory());
}

}  // namespace
}  // namespace setup
