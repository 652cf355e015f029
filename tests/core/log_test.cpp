/*
 * Runs Init and Msg on a log object and checks what reaches the named file, standard output and
 * the fallback file ILogSysError.txt. Init sets the outputs, the level limit and the header texts,
 * and Msg then formats a message for those outputs. Several tests call Init again on the same
 * object, so what an earlier call left behind is part of the check.
 */
#include "core/log.h"

#include <cstring>

#include "core/internals.h"
#include "support/engine_test.h"

namespace qlm::test {
namespace {

class Log : public FreshEngineTest {
 protected:
  /// The file with its dates blotted out.
  static std::string Read(const char* path) {
    const std::string lead = "Executing at ";
    std::string text = ReadText(path);
    // The search goes on past each match, because an appended file holds one date per header. Of
    // the sample date just the length counts, 24 characters.
    for (auto at = text.find(lead); at != std::string::npos; at = text.find(lead, at + 1)) {
      text.replace(at + lead.size(), std::strlen("Sat Dec 26 14:59:17 2026"), "DATE");
    }
    return text;
  }

  Quillmar_ILogSystem log;
};

TEST_F(Log, StartsANewFileWithTheHeader) {
  WriteFile("game.log", "old");
  // The percent sign shows that the title is copied as it stands and not taken as a format.
  log.Init("game.log", LOG_NEWFILE, 0, "100% Title", "one", "two", "three");
  EXPECT_EQ(Read("game.log"),
            "+----------------------------------------------------------+\n"
            "\xA6         Quillmar SDK Win32 v5.10 (build 3173)            \xA6\n"
            "\xA6               Quillmar Developers (2026)                 \xA6\n"
            "\xA6            https://quillmar.example                      \xA6\n"
            "+----------------------------------------------------------+\n"
            "\n . 100% Title\n"
            " . one - two\n"
            " . three\n"
            "\n . Executing at DATE\n");
}

TEST_F(Log, AppendsAndLeavesOutTheTextsNotGiven) {
  WriteFile("game.log", "old\n");
  // The null ends the list: "two" is left out as well, although it was given.
  log.Init("game.log", LOG_APPEND, 0, "First", nullptr, "two");
  log.Init("game.log", LOG_APPEND, 0, "Second", "one");
  EXPECT_THAT(Read("game.log"),
              AllOf(StartsWith("old\n+---"), HasSubstr("\n . First\n\n . Executing at DATE\n+---"),
                    EndsWith("\n . Second\n . one\n\n . Executing at DATE\n")));
}

TEST_F(Log, WritesUpToItsLevel) {
  // Limits outside 0 to 5 act as the nearest end: -1 still lets level 0 through, and 9 stops after
  // level 5.
  const std::pair<signed char, std::string> cases[] = {
      {-1, "-1,0,"}, {2, "-1,0,1,2,"}, {9, "-1,0,1,2,3,4,5,"}};
  for (const auto& [limit, written] : cases) {
    log.Init("game.log", LOG_NEWFILE, limit, "");
    for (signed char level = -1; level < 8; ++level) log.Msg(level, "%d,", level);
    EXPECT_THAT(Read("game.log"), EndsWith("DATE\n" + written));
  }
}

TEST_F(Log, IsSilentWithoutAnOutput) {
  ::testing::internal::CaptureStdout();
  log.Init("unused.log", LOG_CONSOLE, 5, "");
  log.Msg(0, "lost");
  // -1 has all its bits set, those of the outputs included, and must still switch everything off
  // as 0 does.
  for (const int off : {0, -1}) {
    log.Init("game.log", LOG_NEWFILE | LOG_STDOUT, 5, "");
    log.Init("unused.log", static_cast<signed char>(off), 5, "");
    log.Msg(0, "lost");
    EXPECT_THAT(Read("game.log"), EndsWith("DATE\n"));
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_THAT(ListFiles(), ElementsAre("game.log"));
}

TEST_F(Log, SendsAMessageWholeToEachOutputAndTheHeaderToTheFileAlone) {
  const std::string text(100'000, 'x');
  ::testing::internal::CaptureStdout();
  log.Init("game.log", LOG_NEWFILE | LOG_STDOUT | LOG_CONSOLE, 5, "");
  log.Msg(0, "%d %s %.1f", 7, text.c_str(), 2.5);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "7 " + text + " 2.5");
  EXPECT_THAT(ReadText("game.log"), EndsWith("\n7 " + text + " 2.5"));
}

TEST_F(Log, FallsBackWhenItsFileCannotBeCreated) {
  std::string too_long;
  while (too_long.size() < 250) too_long += "./";
  // The path now has 250 + 7 = 257 characters but still names abc.log in the current folder, so
  // its length is what makes it fail.
  too_long += "abc.log";
  for (const char* path :
       {"missing/game.log", too_long.c_str(), static_cast<const char*>(nullptr)}) {
    log.Init(path, LOG_NEWFILE, 0, "");
    log.Msg(0, "after");
    EXPECT_THAT(ListFiles(), ElementsAre("ILogSysError.txt"));
    EXPECT_THAT(Read("ILogSysError.txt"),
                EndsWith("DATE\n . Warning: it was not possible to create your log file.\nafter"));
    std::filesystem::remove("ILogSysError.txt");
  }
}

TEST_F(Log, StaysAsItWasButForItsFileWhenTheFallbackFailsToo) {
  // A folder of that name keeps the fallback from being opened as a file.
  std::filesystem::create_directory("ILogSysError.txt");
  log.Init("game.log", LOG_NEWFILE, 0, "");
  log.Init("missing/game.log", LOG_NEWFILE, 0, "");
  log.Msg(0, "lost");
  std::filesystem::remove("ILogSysError.txt");
  // The log kept the fallback's name and tries it again for this message, which therefore arrives
  // without a header.
  log.Msg(0, "stored");
  EXPECT_EQ(ReadText("ILogSysError.txt"), "stored");

  std::filesystem::remove("ILogSysError.txt");
  std::filesystem::create_directory("ILogSysError.txt");
  ::testing::internal::CaptureStdout();
  // Standard output takes effect even though neither file can be opened.
  log.Init("missing/game.log", LOG_NEWFILE | LOG_STDOUT, 0, "");
  log.Msg(0, "shown");
  std::filesystem::remove("ILogSysError.txt");
  log.Msg(0, ", and stored");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "shown, and stored");
  EXPECT_EQ(ReadText("ILogSysError.txt"), ", and stored");
  EXPECT_THAT(Read("game.log"), EndsWith("DATE\n"));
}

TEST_F(Log, StampsMessagesWithTheTimeSinceInit) {
  Start();
  log.Init("game.log", LOG_NEWFILE, 0, "");
  Internals::Of(log).time_stamps = true;
  // 61,005 ms give 61.005s: the stamp does not turn to minutes.
  ticks += 61'005;
  log.Msg(0, "late");
  EXPECT_THAT(Read("game.log"), EndsWith("\n{61.005s}late"));
}

}  // namespace
}  // namespace qlm::test
