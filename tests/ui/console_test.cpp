/*
 * Tests the engine's overlay console through command lines given to Execute, keys held and
 * released over logic frames, and the pixels that Draw leaves. The helpers add no state: they act
 * on the engine's one console, the held keys and `ticks`, a clock that the tests move by hand.
 * Keys fill the input line; Return copies it into the window's lines and the history and runs it,
 * and the answer follows in the same lines. Keys are read once the console is enabled and shown,
 * so most keyboard tests begin by fading it in.
 */
#include <algorithm>
#include <climits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/surface.h"
#include "support/game_actions.h"
#include "support/host.h"
#include "support/overlay_test.h"

namespace qlm::test {
namespace {

using Lines = std::vector<std::string>;

// Printed when no command has the name, and also when a command's handler returns 0.
constexpr const char* kSyntaxError = " Syntax error or command not found";
constexpr const char* kTitle = " Console for Quillmar SDK initialized";

/// More than a held key waits before it acts again.
constexpr Uint32 kKeyPause = 130;

// Press and Type go through Update as a player's keys do. Run calls Execute directly, so the line
// itself is not echoed among the lines it returns.
class ConsoleWindow : public OverlayTest {
 protected:
  static WindowState& Window() { return WindowOf(Console()); }
  static ConsoleState& State() { return Internals::Of(Console()); }

  // Drops any redraw asked for earlier, so that GetOverlayRedraw afterwards tells what the tested
  // step asked for.
  static void ForgetRedraw() { Internals::Of(Quillmar).redraw = Redraw::kNever; }

  /// Enables the console and fades it in to the end.
  static void Open() {
    Console().Enable();
    Console().Show(1);
    // The fade takes two updates: this one at the current tick, and one 1001 ms later that finds
    // it finished.
    Console().Update();
    ticks += 1001;
    Console().Update();
    // A failure here leaves Open but not the test that called it, which then goes on with a
    // console that is not fully shown.
    ASSERT_EQ(Console().GetVisibility(), WIN_SHOWN);
  }

  static Lines AllLines() { return {Window().lines.begin(), Window().lines.end()}; }

  /// The lines that running `line` adds.
  static Lines Run(const char* line) {
    // Counts on the older lines staying where they are. A command that removes lines, such as "con
    // clear", must be run through Execute and checked with AllLines instead.
    const std::size_t before = Window().lines.size();
    Console().Execute(line);
    return {Window().lines.begin() + static_cast<std::ptrdiff_t>(before), Window().lines.end()};
  }

  /// One logic frame, `elapsed` milliseconds after the last.
  static bool Frame(Uint32 elapsed = kKeyPause) {
    ticks += elapsed;
    return Console().Update();
  }

  /// Presses the key for one frame and lets it go.
  void Press(int key) {
    // No frame runs between the release and the next press. The 130 ms of the default frame are
    // what let the same key type twice in a row, as in "mmmm".
    Hold(key);
    Frame();
    Hold(key, false);
  }

  /// Presses the key of each character in turn.
  void Type(std::string_view text) {
    // The cast keeps a character above 127 from becoming a negative key code.
    for (const char character : text) Press(static_cast<unsigned char>(character));
  }

  // The prompt ">" is part of this string. The cursor is an index into it, so it is 1 on an empty
  // line and stops there on its way left.
  static const std::string& Input() { return State().input; }
  static int Cursor() { return State().cursor; }
};

TEST_F(ConsoleWindow, StartsDisabledAndHiddenAcrossTheTopThirdInBlue) {
  cConsole& console = Console();
  EXPECT_FALSE(console.IsEnabled());
  EXPECT_EQ(console.GetVisibility(), WIN_HIDDEN);
  const SDL_Rect& rect = console.GetRect();
  EXPECT_EQ((std::array{rect.x, rect.y}), (std::array<Sint16, 2>{0, 0}));
  EXPECT_EQ((std::array{rect.w, rect.h}), (std::array<Uint16, 2>{640, 160}));
  EXPECT_EQ(console.GetColor(), SDL_MapRGB(Quillmar.screen->format, 0, 0, 192));
  EXPECT_EQ(console.GetAlpha(), 128);
  EXPECT_EQ(Window().title, kTitle);
  EXPECT_THAT(Window().lines, IsEmpty());
  EXPECT_EQ(Input(), ">");
  EXPECT_EQ(Cursor(), 1);
  // (640 - 2 x 8 - 10) / 8, with "M" 8 pixels wide; the font is 13 high.
  EXPECT_EQ(State().capacity, 76);
  // The row is 142, the one that the picture tests below look at.
  EXPECT_EQ((std::array{State().input_x, State().input_y}), (std::array{5, 160 - 13 - 5}));

  Hold('a');
  EXPECT_FALSE(Frame());
  EXPECT_EQ(Input(), ">");
  console.Printf("not shown");
  EXPECT_THAT(Window().lines, IsEmpty());
}

TEST_F(ConsoleWindow, EnableStartsTheTextWithTheTitleAndAnEmptyLine) {
  ForgetRedraw();
  Console().Enable();
  EXPECT_TRUE(Console().IsEnabled());
  // Enabling leaves the console hidden until Show, so there is nothing on the screen to redraw
  // yet.
  EXPECT_EQ(Console().GetVisibility(), WIN_HIDDEN);
  EXPECT_THAT(AllLines(), ElementsAre(kTitle, ""));
  EXPECT_FALSE(Quillmar.GetOverlayRedraw());
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(ConsoleWindow, TakesTheTitleItIsGiven) {
  // The title must become a line as it stands: taken as a format, its "%s" would ask for an
  // argument that nobody passes.
  cConsole own("Hello %s");
  own.Enable();
  EXPECT_THAT(WindowOf(own).lines, ElementsAre("Hello %s", ""));
  WindowOf(own).lines.emplace_back("more");
  own.Execute("con clear");  // This one answers "con" now: it was constructed last.
  EXPECT_THAT(WindowOf(own).lines, ElementsAre("Hello %s", ""));
}

TEST_F(ConsoleWindow, PrintfAddsOneLineAndAsksForARedrawOnlyWhileEnabled) {
  ForgetRedraw();
  // Dropped for good, not kept until the console is enabled: the list below has no "1".
  Console().Printf("%d", 1);
  EXPECT_THAT(Window().lines, IsEmpty());
  EXPECT_FALSE(Quillmar.GetOverlayRedraw());

  Console().Enable();
  Console().Printf("%s and %d", "seven", 7);
  // A line break does not split the text; one call makes one entry.
  Console().Printf("two\nlines");
  EXPECT_THAT(AllLines(), ElementsAre(kTitle, "", "seven and 7", "two\nlines"));
  EXPECT_TRUE(Quillmar.GetOverlayRedraw());

  Console().Disable();
  Console().Printf("lost");
  EXPECT_EQ(Window().lines.size(), 4U);
}

TEST_F(ConsoleWindow, KeepsTheNewest10000Lines) {
  Console().Enable();
  // With the two lines from Enable this makes 10,007, seven more than the window keeps.
  for (int line = 0; line < 10'005; ++line) Console().Printf("%d", line);
  ASSERT_EQ(Window().lines.size(), kMaxWindowLines);
  EXPECT_EQ(Window().lines.front(), "5");  // The title, the empty line and 0 to 4 are gone.
  EXPECT_EQ(Window().lines.back(), "10004");
  Console().Execute("con save lines.txt");
  const std::string saved = ReadText("lines.txt");
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 10'000);
  // Shows that the file is written before the answer is printed: the answer and its empty line
  // push out "5" and "6", so a later save would begin with "7".
  EXPECT_THAT(saved, StartsWith("5\n6\n"));
}

TEST_F(ConsoleWindow, RegisterCommandRefusesNullArgumentsAndNamesThatExist) {
  Console().Enable();
  // Returning 1 tells Execute that the line was understood, so no syntax error follows.
  const auto done = [](const std::vector<std::string>&) { return Sint32{1}; };
  EXPECT_EQ(Console().RegisterCommand(nullptr, "d", done), 0);
  EXPECT_EQ(Console().RegisterCommand("x", nullptr, done), 0);
  EXPECT_EQ(Console().RegisterCommand("x", "d", nullptr), 0);
  EXPECT_EQ(Console().RegisterCommand("help", "Another", done), 0);
  EXPECT_EQ(Console().RegisterCommand("debug", "Another", done), 0);
  EXPECT_EQ(TakeLog(), "");
  // The refused calls left neither a second entry nor the text "Another". The command registered
  // last is listed first.
  EXPECT_THAT(Run("help"), ElementsAre(" debug - Debug window control commands",
                                       " con - Console control commands",
                                       " help - List all registered commands", ""));
  EXPECT_EQ(Console().RegisterCommand("HELP", "Shouts", done), 1);  // Names are case-sensitive.
  EXPECT_THAT(Run("HELP"), ElementsAre(""));
}

TEST_F(ConsoleWindow, ExecuteHandsTheWordsToTheCommandThatTheFirstNames) {
  Console().Enable();
  // Static, so that the lambda can reach it without a capture; cleared because it outlives a
  // single run of the test.
  static std::vector<std::string> heard;
  heard.clear();
  ASSERT_EQ(Console().RegisterCommand("echo", "Repeats",
                                      [](const std::vector<std::string>& words) {
                                        heard = words;
                                        return static_cast<Sint32>(words.size() > 1);
                                      }),
            1);
  // Spaces and tabs both separate words, and a run of them counts as one break, also at either
  // end.
  EXPECT_THAT(Run("  echo   one\ttwo  "), ElementsAre(""));
  EXPECT_THAT(heard, ElementsAre("echo", "one", "two"));
  EXPECT_THAT(Run("echo"), ElementsAre(kSyntaxError, ""));  // Its handler gave 0.
  EXPECT_THAT(
      Run("help me"),
      ElementsAre(" echo - Repeats", " debug - Debug window control commands",
                  " con - Console control commands", " help - List all registered commands", ""));
}

TEST_F(ConsoleWindow, UnknownAndBlankLinesAreSyntaxErrors) {
  Console().Enable();
  // They cover an unknown name, the wrong case, a longer word that merely starts with a name, and
  // lines without a first word.
  for (const char* line : {"nothing here", "Help", "helpme", "", "   ", "\t"}) {
    EXPECT_THAT(Run(line), ElementsAre(kSyntaxError, "")) << '"' << line << '"';
  }
}

/// A command of the game's that the game runs itself.
class GameCommandRunByTheGame : public ConsoleWindow,
                                public ::testing::WithParamInterface<GameAction> {};

TEST_P(GameCommandRunByTheGame, LeavesTheConsoleAloneOnceTheCommandHasDeletedIt) {
  chosen_action = GetParam();
  Console().Enable();
  ASSERT_EQ(Console().RegisterCommand("act", "Acts on the engine", ActCommand), 1);
  // Empties the log, so that the check below sees just what the command itself logged.
  TakeLog();
  Console().Execute("act");
  // The console may be gone by now, so the result is read from the engine and the log. Run would
  // not do here, as it reads the console's lines after the command.
  ExpectEngineAfter(GetParam(), TakeLog());
}

FOR_EVERY_GAME_ACTION(GameCommandRunByTheGame);

// Values are fitted rather than refused: an alpha of 10 becomes 64 and 300 becomes 255, a word
// that is no number gives 64 too, and color parts are held between 0 and 255. "con alpha" ignores
// a second value, while "con color", "con move" and "con resize" with too few values report the
// current setting.
TEST_F(ConsoleWindow, ConAnswersEachParameter) {
  // Places and sizes are fitted to the 640x480 screen. Moving the 300x100 console to (600,400)
  // ends at (640 - 300, 480 - 100) = (340,380), and from there a resize to 400x400 has room for
  // just 300x100. A width of 100 is too narrow and leaves the 640 in place; a negative value keeps
  // what was set.
  Console().Enable();
  // In order: each case sees what the ones before it did.
  const struct {
    // Colors are answered as "0x00" and then the pixel value in hex without leading zeros, so
    // their length varies: (0,0,192) ends in "c0" and (0,255,20) in "ff14". Features are entered
    // in decimal and answered in binary, 5 as "101".
    const char* line;
    Lines answer;
  } cases[] = {
      {"con nothing", {kSyntaxError}},
      {"con Alpha", {kSyntaxError}},
      {"con alpha", {" Current alpha value: 128"}},
      {"con alpha 10", {" New alpha value 64 set"}},
      {"con alpha 300", {" New alpha value 255 set"}},
      {"con alpha some", {" New alpha value 64 set"}},
      {"con alpha 200 9", {" New alpha value 200 set"}},
      {"con color 1 2", {" Current background color value (0x00c0)"}},
      {"con color", {" Current background color value (0x00c0)"}},
      {"con color -5 300 20", {" New background color (0,255,20) set"}},
      {"con color 1 2", {" Current background color value (0x00ff14)"}},
      {"con features", {" Current features: 0"}},
      {"con features 5", {" New features 101 set"}},
      {"con features", {" Current features: 101"}},
      {"con features 0", {" New features 0 set"}},
      {"con history", {kSyntaxError}},
      {"con history save", {kSyntaxError}},
      {"con history forget it", {kSyntaxError}},
      {"con history clear", {" Console history cleared"}},
      {"con move", {" Current console position (0,0)"}},
      {"con move 7", {" Current console position (0,0)"}},
      {"con move -1 10", {" New position (0,10) set"}},
      {"con resize", {" Current console size (640x160)"}},
      {"con resize 100 100", {" New size (640x100) set"}},
      {"con resize 300 -1", {" New size (300x100) set"}},
      {"con move 600 400", {" New position (340,380) set"}},
      {"con resize 400 400", {" New size (300x100) set"}},
      {"con resize 9", {" Current console size (300x100)"}},
      {"con save", {kSyntaxError}},
  };
  for (const auto& [line, answer] : cases) {
    Lines expected = answer;
    expected.emplace_back();
    EXPECT_EQ(Run(line), expected) << line;
  }
  EXPECT_EQ(Console().GetAlpha(), 200);
  EXPECT_EQ(Console().GetColor(), SDL_MapRGB(Quillmar.screen->format, 0, 255, 20));
  EXPECT_EQ(Window().features, 0U);
  // The background is a surface of its own and must be resized with the window, or the two would
  // no longer match when drawn.
  EXPECT_EQ(Window().background->w, 300);
  EXPECT_EQ(Window().background->h, 100);
}

TEST_F(ConsoleWindow, ConAloneListsItsUsage) {
  Console().Enable();
  EXPECT_THAT(
      Run("con"),
      ElementsAre(
          " usage: con <parameter> [value]",
          "  <alpha> [64 to 255] - Adjust the alpha value of the console",
          "  <clear> - Clear the console", "  <color> R G B - Set the console background color",
          "  <features> [value] - Get current features or set new ones",
          "  <hide> - Hide the console",
          "  <history> clear|save [filename] - Clear the command history or save them to the "
          "filename",
          "  <move> x y - Move the console to (x,y). Negative value to preserve current value",
          "  <resize> w h - Resize the console to (w,h). Negative value to preserve current value",
          "  <save> filename - Save the console text to the filename", ""));
}

TEST_F(ConsoleWindow, ConClearLeavesTheTitle) {
  Console().Enable();
  Console().Printf("a");
  Console().Printf("b");
  // The extra word changes nothing. What remains is the same pair of lines as right after Enable.
  Console().Execute("con clear now");
  EXPECT_THAT(AllLines(), ElementsAre(kTitle, ""));
}

TEST_F(ConsoleWindow, ConHideFadesTheConsoleOutAndFeaturesChangeHowItBehaves) {
  Open();
  EXPECT_THAT(Run("con hide"), ElementsAre(""));
  EXPECT_EQ(Console().GetVisibility(), WIN_FADEOUT);
  Frame(0);
  Frame(1001);
  EXPECT_EQ(Console().GetVisibility(), WIN_HIDDEN);

  Console().Show(1);
  Frame(0);
  Frame(1001);
  // This value turns the fade off, so the hide that follows takes effect in the call itself,
  // without a frame.
  Console().Execute("con features 4");
  Console().Execute("con hide");
  EXPECT_EQ(Console().GetVisibility(), WIN_HIDDEN);
}

TEST_F(ConsoleWindow, ConSaveWritesTheLinesBeforeItsAnswer) {
  Console().Enable();
  Console().Printf("%s", "100% %s");
  // Longer than the text that replaces it, 52 bytes against 47, so writing over its start without
  // cutting the file would leave a tail behind.
  WriteFile("out.txt", "an older and much longer text that must go entirely\n");
  const std::set<std::string> files = ListFiles();
  EXPECT_THAT(Run("con save out.txt"), ElementsAre(" Save console text to 'out.txt' file", ""));
  EXPECT_EQ(ReadText("out.txt"), std::string(kTitle) + "\n\n100% %s\n");
  EXPECT_EQ(ListFiles(), files);  // No draft stays behind.
}

TEST_F(ConsoleWindow, ConHistorySaveWritesTheEnteredLinesOldestFirst) {
  Open();
  // Return is what puts a typed line into the history, and it does so before the command runs.
  // That is why the saving line is itself the last one in the file.
  for (const char* line : {"help", "con alpha 99", "con history save h.txt"}) {
    Type(line);
    Press(SDLK_RETURN);
  }
  EXPECT_EQ(ReadText("h.txt"), "help\ncon alpha 99\ncon history save h.txt\n");
  EXPECT_THAT(AllLines(), ::testing::Contains(" Save history to 'h.txt' file"));
}

TEST_F(ConsoleWindow, SavesThatFailSaySoAndKeepTheOldFile) {
  Console().Enable();
  Console().AddHistory("old");
  EXPECT_THAT(Run("con save missing/out.txt"),
              ElementsAre(" Couldn't save console text to 'missing/out.txt' file", ""));
  EXPECT_THAT(Run("con history save missing/h.txt"),
              ElementsAre(" Couldn't save history to 'missing/h.txt' file", ""));
  EXPECT_FALSE(std::filesystem::exists("missing"));

  WriteFile("out.txt", "kept\n");
  const std::set<std::string> files = ListFiles();
  {
    const FullDisk full(3);
    Console().Execute("con save out.txt");
    Console().Execute("con history save out.txt");
  }
  {
    // A file in a folder that cannot be written is written in place, unless it is read-only too.
    std::filesystem::permissions("out.txt", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    const ReadOnly read_only(".");
    Console().Execute("con save out.txt");
  }
  EXPECT_EQ(ReadText("out.txt"), "kept\n");
  EXPECT_EQ(ListFiles(), files);
  const Lines lines = AllLines();
  // Three failed saves with two lines each: two on the full disk, then one in the read-only
  // folder.
  EXPECT_THAT(Lines(lines.end() - 6, lines.end()),
              ElementsAre(" Couldn't save console text to 'out.txt' file", "",
                          " Couldn't save history to 'out.txt' file", "",
                          " Couldn't save console text to 'out.txt' file", ""));
}

// A negative value is not written in two's complement: a single digit comes out, 1 for an odd
// value such as -3 and 0 for an even one such as -2.
TEST(IntToBinaryString, WritesTheDigitsWithoutLeadingZeros) {
  const std::pair<Sint32, const char*> cases[] = {
      {0, "0"},           {1, "1"},       {2, "10"},
      {5, "101"},         {6, "110"},     {255, "11111111"},
      {256, "100000000"}, {-1, "1"},      {-2, "0"},
      {-3, "1"},          {INT_MIN, "0"}, {INT_MAX, "1111111111111111111111111111111"},
  };
  for (const auto& [value, digits] : cases) {
    // Room for the 31 digits of INT_MAX and the closing zero.
    char buffer[32];
    EXPECT_EQ(IntToBinaryString(value, buffer), buffer);
    EXPECT_STREQ(buffer, digits) << value;
  }
}

// The keyboard.

TEST_F(ConsoleWindow, LetterKeysTypeOncePerPressInLowerCase) {
  Open();
  Type("con 1;");
  EXPECT_EQ(Input(), ">con 1;");
  EXPECT_EQ(Cursor(), 7);

  Hold('a');
  // Down for a whole second, yet typed once: a letter does not repeat as long as frames keep
  // seeing its key held.
  for (int frame = 0; frame < 20; ++frame) Frame(50);
  Hold('a', false);
  EXPECT_EQ(Input(), ">con 1;a");
  Hold('b');
  // A key last seen more than 120 ms ago counts as pressed anew, so frames 121 ms apart type the
  // held "b" three times.
  for (int frame = 0; frame < 3; ++frame) Frame(121);  // Frames slower than the repeat.
  Hold('b', false);
  EXPECT_EQ(Input(), ">con 1;abbb");

  // The codes 96 and 123 lie directly beside "a" and "z" and mark where the accepted letters end.
  for (const int key : {int{'A'}, int{'Z'}, int{'`'}, int{'z' + 1}, int{SDLK_F1}}) Press(key);
  EXPECT_EQ(Input(), ">con 1;abbb");
}

TEST_F(ConsoleWindow, EachKeyTapOfNoLengthTypesOnceThroughTheFrameLoop) {
  Open();
  // SDL's dummy drivers take no part in the events that a test pushes: to SDL each key was let
  // go as soon as it was pressed. Each call of Update takes one event and runs a logic frame.
  for (const char key : std::string("con alpha 99\r")) {
    for (const Uint8 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event event{};
      event.key.type = type;
      // An ASCII character has the value of its key code, down to "\r" for Return.
      event.key.keysym.sym = static_cast<SDLKey>(key);
      ASSERT_EQ(SDL_PushEvent(&event), 0);
    }
    EXPECT_EQ(Quillmar.Update(), 0);
    EXPECT_EQ(Quillmar.Update(), 0);
    // The clock stood still from press to release, so the tap had no length; it moves on before
    // the next key.
    ticks += kKeyPause;
  }
  EXPECT_THAT(AllLines(), ElementsAre(kTitle, "", "con alpha 99", " New alpha value 99 set", ""));
}

TEST_F(ConsoleWindow, TheFirstPressOfEachKeyCountsHoweverSoonAfterSDLStarted) {
  Console().Enable();
  // Open is not used, as its updates would run at later ticks than the 0 set below.
  Window().features = WINFEAT_NOFADE;
  Console().Show(1);
  ticks = 0;  // What SDL_GetTicks gives right after SDL_Init.
  for (const int key : {int{'h'}, int{'e'}, int{'l'}, int{'p'}, int{SDLK_RETURN}}) {
    Hold(key);
    Frame(10);
    Hold(key, false);
  }
  EXPECT_THAT(AllLines(), ::testing::Contains(" help - List all registered commands"));
  // Guards the test itself: five frames of 10 ms end at 50. Past 120 ms, a last press noted as 0
  // could no longer be mistaken for a recent one.
  EXPECT_LT(ticks, 120U);
}

TEST_F(ConsoleWindow, KeysDownTogetherTypeOneAFrameTheLowerCodeFirst) {
  Open();
  Hold('c');
  Hold('a');
  Hold('b');
  for (int frame = 0; frame < 5; ++frame) Frame(50);
  EXPECT_EQ(Input(), ">abc");
}

TEST_F(ConsoleWindow, AHeldSpaceTypesOneBlankAndHoldsTheOtherKeysBack) {
  Open();
  Hold(' ');
  Hold('a');
  for (int frame = 0; frame < 5; ++frame) Frame(50);
  EXPECT_EQ(Input(), "> ");
  Hold(' ', false);
  // The "a" was down all along, but it has not typed yet, so its first frame without the space
  // counts as a press.
  Frame(50);
  EXPECT_EQ(Input(), "> a");
}

TEST_F(ConsoleWindow, AHeldBackspaceRemovesACharacterAbout8TimesASecond) {
  Open();
  Type("abcdefghij");
  Hold(SDLK_BACKSPACE);
  // Frames every 10 ms: it acts at 10, 140, 270 and 400.
  for (int frame = 0; frame < 40; ++frame) Frame(10);
  EXPECT_EQ(Input(), ">abcdef");
  // Another second brings seven turns, at 530 to 1310, for the six letters left. The last turn
  // meets the prompt, which stays.
  for (int frame = 0; frame < 100; ++frame) Frame(10);
  EXPECT_EQ(Input(), ">");
  EXPECT_EQ(Cursor(), 1);
}

TEST_F(ConsoleWindow, EditsTheLineAtTheCursor) {
  Open();
  Type("ace");
  const struct {
    // Delete takes the character at the cursor and Backspace the one before it. In ">abce" with
    // the cursor at 3, Delete removes "c" and leaves ">abe"; Backspace then removes "b" and moves
    // the cursor to 2. At either end of the text the keys change nothing.
    int key;
    const char* input;
    int cursor;
  } steps[] = {
      {SDLK_LEFT, ">ace", 3},   {SDLK_LEFT, ">ace", 2},     {'b', ">abce", 3},
      {SDLK_DELETE, ">abe", 3}, {SDLK_BACKSPACE, ">ae", 2}, {SDLK_HOME, ">ae", 1},
      {SDLK_LEFT, ">ae", 1},    {SDLK_BACKSPACE, ">ae", 1}, {'x', ">xae", 2},
      {SDLK_END, ">xae", 4},    {SDLK_RIGHT, ">xae", 4},    {SDLK_DELETE, ">xae", 4},
      {SDLK_HOME, ">xae", 1},   {SDLK_RIGHT, ">xae", 2},    {SDLK_DELETE, ">xe", 2},
      {' ', ">x e", 3},
  };
  for (const auto& [key, input, cursor] : steps) {
    ForgetRedraw();
    Press(key);
    EXPECT_EQ(Input(), input) << key;
    EXPECT_EQ(Cursor(), cursor) << key;
  }
}

TEST_F(ConsoleWindow, AKeyThatEditsAsksForARedraw) {
  Open();
  const auto redraws = [&](int key) {
    // For example 1234 becomes 1970, and the 130 ms of Press lead to 2100. A blink changing in
    // that frame would ask for a redraw itself and hide what the key did.
    ticks += 1000 - ticks % 1000 - kKeyPause + 100;  // The frame comes while the cursor shows.
    ForgetRedraw();
    Press(key);
    return Quillmar.GetOverlayRedraw();
  };
  EXPECT_TRUE(redraws('a'));
  EXPECT_FALSE(redraws(SDLK_RIGHT));  // At the end already.
  EXPECT_TRUE(redraws(SDLK_LEFT));
  EXPECT_FALSE(redraws(SDLK_F1));
}

TEST_F(ConsoleWindow, TheCursorBlinksTwiceASecond) {
  Open();
  // Starting on a whole second puts the cursor on in the first half of each second and off in the
  // other.
  ticks += 1000 - ticks % 1000;
  int redraws = 0;
  std::string blinks;
  for (int frame = 0; frame < 200; ++frame) {
    ForgetRedraw();
    Frame(10);
    redraws += Quillmar.GetOverlayRedraw();
    // Frames 0, 25, 50 and 75 run at 10, 260, 510 and 760 ms, which gives "1100" for each second.
    if (frame % 25 == 0) blinks += State().blink ? '1' : '0';
  }
  EXPECT_EQ(redraws, 4);
  EXPECT_EQ(blinks, "11001100");
}

TEST_F(ConsoleWindow, UpAndDownBrowseTheHistory) {
  Open();
  for (const char* line : {"first", "second", "third"}) Console().AddHistory(line);
  const struct {
    // Up stops at the oldest line. Down past the newest gives the bare prompt, from where Up
    // begins with the newest again.
    int key;
    const char* input;
  } steps[] = {
      {SDLK_UP, ">third"},    {SDLK_UP, ">second"},  {SDLK_UP, ">first"}, {SDLK_UP, ">first"},
      {SDLK_DOWN, ">second"}, {SDLK_DOWN, ">third"}, {SDLK_DOWN, ">"},    {SDLK_DOWN, ">"},
      {SDLK_UP, ">third"},    {SDLK_DOWN, ">"},
  };
  for (const auto& [key, input] : steps) {
    Press(key);
    EXPECT_EQ(Input(), input);
    EXPECT_EQ(Cursor(), static_cast<int>(std::string_view(input).size()));
  }
}

TEST_F(ConsoleWindow, ABrowsedLineIsCutToTheCapacity) {
  Open();
  Console().AddHistory(std::string(100, 'x').c_str());
  Press(SDLK_UP);
  EXPECT_EQ(Input(), ">" + std::string(75, 'x'));  // The capacity is 76.
  EXPECT_EQ(Cursor(), 76);
}

TEST_F(ConsoleWindow, ClearingTheHistoryStopsTheBrowsing) {
  Open();
  for (const char* line : {"a", "b"}) Console().AddHistory(line);
  Press(SDLK_UP);
  Press(SDLK_UP);
  // The browsing stands at "a" now. If that place were kept, the next keys would look for lines
  // that are gone.
  Console().Execute("con history clear");
  Press(SDLK_DOWN);
  Press(SDLK_UP);
  // With an empty history both keys leave the input as it was; they do not empty it.
  EXPECT_EQ(Input(), ">a");
  Console().AddHistory("c");
  Press(SDLK_UP);
  Press(SDLK_UP);
  EXPECT_EQ(Input(), ">c");
}

TEST_F(ConsoleWindow, ReturnEchoesTheLineKeepsItAndRunsIt) {
  Open();
  Type("help");
  Press(SDLK_UP);  // Nothing to browse yet.
  EXPECT_EQ(Input(), ">help");
  Hold(SDLK_RETURN);
  for (int frame = 0; frame < 5; ++frame) Frame(50);  // A held Return acts once.
  Hold(SDLK_RETURN, false);
  // The echo has no prompt, while browsing back to the line puts the prompt in front again.
  EXPECT_THAT(AllLines(), ElementsAre(kTitle, "", "help", " debug - Debug window control commands",
                                      " con - Console control commands",
                                      " help - List all registered commands", ""));
  EXPECT_EQ(Input(), ">");
  EXPECT_EQ(Cursor(), 1);
  Press(SDLK_UP);
  EXPECT_EQ(Input(), ">help");
}

TEST_F(ConsoleWindow, ACommandThatThrowsLeavesTheInputLineEmpty) {
  Open();
  ASSERT_EQ(Console().RegisterCommand("fail", "Throws",
                                      [](const std::vector<std::string>&) -> Sint32 {
                                        throw std::runtime_error("the game's own fault");
                                      }),
            1);
  Type("fail");
  // Press would not reach its release when Frame throws, so the key is held and let go by hand.
  Hold(SDLK_RETURN);
  EXPECT_THROW(Frame(), std::runtime_error);
  Hold(SDLK_RETURN, false);
  // The input must be empty although the command never returned, or the next keys would be added
  // to "fail".
  EXPECT_EQ(Input(), ">");
  EXPECT_EQ(Cursor(), 1);

  Type("help");
  Press(SDLK_RETURN);
  EXPECT_THAT(AllLines(), ::testing::Contains(" help - List all registered commands"));
  EXPECT_EQ(Input(), ">");
}

TEST_F(ConsoleWindow, ReturnOnThePromptAloneDoesNothing) {
  Open();
  Press(SDLK_RETURN);
  EXPECT_THAT(AllLines(), ElementsAre(kTitle, ""));
  Press(SDLK_UP);
  EXPECT_EQ(Input(), ">");

  // Two blanks are a line, unlike the bare prompt: it is echoed and then fails because it names no
  // command.
  Type("  ");
  Press(SDLK_RETURN);
  EXPECT_THAT(AllLines(), ElementsAre(kTitle, "", "  ", kSyntaxError, ""));
}

TEST_F(ConsoleWindow, ATypedLineIsNeverAFormat) {
  Open();
  // Set directly, past the keyboard. If the line were used as a format, "%n" would write through
  // an argument that was never passed.
  State().input = ">%s%n%d";
  State().cursor = 7;
  Press(SDLK_RETURN);
  EXPECT_THAT(AllLines(), ElementsAre(kTitle, "", "%s%n%d", kSyntaxError, ""));
  Press(SDLK_UP);
  EXPECT_EQ(Input(), ">%s%n%d");
}

TEST_F(ConsoleWindow, ATypedLineMayMoveAndResizeTheConsole) {
  Open();
  // The command changes the window while Return is still being handled, so the place and the
  // capacity of the input line must be worked out again before the next key.
  Type("con resize 300 120");
  Press(SDLK_RETURN);
  Type("con move 5 200");
  Press(SDLK_RETURN);
  const SDL_Rect& rect = Console().GetRect();
  EXPECT_EQ((std::array{rect.x, rect.y}), (std::array<Sint16, 2>{5, 200}));
  EXPECT_EQ((std::array{rect.w, rect.h}), (std::array<Uint16, 2>{300, 120}));
  EXPECT_THAT(AllLines(), ElementsAre(kTitle, "", "con resize 300 120", " New size (300x120) set",
                                      "", "con move 5 200", " New position (5,200) set", ""));
  EXPECT_EQ(Input(), ">");
  EXPECT_EQ(State().capacity, (300 - 26) / 8);
  // The 18 are the 13 rows of the font and the margin of 5, so the input line comes to row 302.
  EXPECT_EQ((std::array{State().input_x, State().input_y}), (std::array{10, 200 + 120 - 18}));
}

TEST_F(ConsoleWindow, AMoveEmptiesTheInputLine) {
  Open();
  Type("abc");
  Console().Move(-1, 10);
  EXPECT_EQ(Input(), ">");
  EXPECT_EQ(Cursor(), 1);
}

TEST_F(ConsoleWindow, AFullLineTakesNoMoreCharacters) {
  Open();
  Console().Resize(150, -1);
  ASSERT_EQ(Console().GetRect().w, 150);
  const auto fits = [] {
    return Window().font->GetStringWidth(Input().c_str()) + 2 * 8 + 10 <= Console().GetRect().w;
  };
  Type(std::string(30, 'm'));
  EXPECT_EQ(Input(), ">" + std::string(14, 'm'));  // (150 - 26) / 8 = 15, prompt included.
  EXPECT_TRUE(fits());

  // The console stays where it is, but the call empties the input line for the next part.
  Console().Move(0, -1);
  Type(std::string(30, '1'));  // Narrower: the capacity grows as long as there is room.
  EXPECT_EQ(Input(), ">" + std::string(19, '1'));
  EXPECT_TRUE(fits());

  // Depending on the widths, one "2" or both may fit in the freed room, so the checks ask for the
  // fit and not for an exact text.
  Press(SDLK_BACKSPACE);
  Press(SDLK_BACKSPACE);
  Type("22");
  EXPECT_THAT(Input(), EndsWith("2"));
  EXPECT_TRUE(fits());
}

TEST_F(ConsoleWindow, KeepsItsInputAndHistoryWhileHidden) {
  Open();
  Console().AddHistory("older");
  Type("ab");
  Console().Show(0);
  Frame(0);
  Frame(1001);
  ASSERT_EQ(Console().GetVisibility(), WIN_HIDDEN);
  // Keys pressed while the console is hidden are neither typed now nor saved up for its return.
  Type("cd");
  EXPECT_EQ(Input(), ">ab");
  Console().Show(1);
  Frame(0);
  Frame(1001);
  Type("e");
  EXPECT_EQ(Input(), ">abe");
  Press(SDLK_UP);
  EXPECT_EQ(Input(), ">older");
}

TEST_F(ConsoleWindow, WithNoInputItReadsNoKeys) {
  Open();
  Window().features = WINFEAT_NOINPUT;
  ForgetRedraw();
  Hold('a');
  // Update still returns true, and half a second is long enough for the blink to change if it were
  // running.
  EXPECT_TRUE(Frame(500));
  EXPECT_EQ(Input(), ">");
  EXPECT_FALSE(Quillmar.GetOverlayRedraw());  // Not even the blink.
}

// The picture.

class ConsolePicture : public ConsoleWindow {
 protected:
  /// The columns of the band of 13 rows at `y` that hold white text, as '#'.
  static std::string Ink(int y) {
    const Rows band = Look(Quillmar.screen, {0, static_cast<Sint16>(y), 640, 13});
    std::string columns(640, ' ');
    for (const std::string& row : band) {
      for (std::size_t x = 0; x < row.size(); ++x) {
        if (row[x] == 'W') columns[x] = '#';
      }
    }
    // In a band without text the search gives npos, and npos + 1 is 0, so the result is empty.
    // Otherwise its length is the right edge of the text.
    return columns.substr(0, columns.find_last_not_of(' ') + 1);
  }

  /// The console, opaque and pure blue.
  static void OpenOpaque() {
    Open();
    // With a pure color and full alpha, a background pixel reads as 'B' whatever the screen held
    // before.
    Console().SetColor(0, 0, 255);
    Console().SetAlpha(255);
  }

  /// Draws the console on a black screen, with the cursor shown or not.
  static void Draw(bool blink = false) {
    // Set by hand, since no update runs here; a cursor left on would count as ink.
    State().blink = blink;
    Clear('.');
    Console().Draw();
  }
};

TEST_F(ConsolePicture, BlendsTheBackgroundOverTheScreenInItsRectangle) {
  Open();
  Clear('G');
  Console().Draw();
  const auto at = [](int x, int y) {
    SDL_Color color{};
    SDL_GetRGB(ReadPixel(*Quillmar.screen, x, y), Quillmar.screen->format, &color.r, &color.g,
               &color.b);
    return std::array<int, 3>{color.r, color.g, color.b};
  };
  // Half of (0, 0, 192) over (0, 255, 0).
  for (const auto& [x, y] : {std::pair{639, 0}, std::pair{320, 100}, std::pair{0, 159}}) {
    const auto [r, g, b] = at(x, y);
    EXPECT_EQ(r, 0);
    // The background has 128 of 255 parts: green keeps 255 x 127 / 255 = 127 and blue gets 192 x
    // 128 / 255 = 96. The 2 allow for rounding in the blend.
    EXPECT_NEAR(g, 127, 2) << x << "," << y;
    EXPECT_NEAR(b, 96, 2) << x << "," << y;
  }
  EXPECT_EQ(Look(Quillmar.screen, {0, 160, 640, 1}), Rows{std::string(640, 'G')});
}

TEST_F(ConsolePicture, DrawsNothingWhileHiddenOrDisabled) {
  Console().Enable();
  Draw();
  EXPECT_EQ(Look(Quillmar.screen, {0, 0, 640, 1}), Rows{std::string(640, '.')});
  OpenOpaque();
  Console().Disable();
  Draw();
  EXPECT_EQ(Look(Quillmar.screen, {0, 0, 640, 1}), Rows{std::string(640, '.')});
  // Disabling did not change the visibility, so the console is back without another Show.
  Console().Enable();
  Draw();
  EXPECT_EQ(Look(Quillmar.screen, {0, 0, 640, 1}), Rows{std::string(640, 'B')});
}

TEST_F(ConsolePicture, DrawsTheInputLineAtTheBottomAndTheNewestLinesAboveIt) {
  OpenOpaque();
  const int input_y = 142;
  const int above = input_y - 13 - 5;  // The newest line, and then every 13 rows higher.
  Draw();
  const std::string prompt = Ink(input_y);
  EXPECT_THAT(prompt, Not(IsEmpty()));
  EXPECT_LT(prompt.size(), 20U);
  EXPECT_THAT(Ink(above), IsEmpty());            // The empty line.
  EXPECT_THAT(Ink(above - 13), Not(IsEmpty()));  // The title.

  Type("mmmm");
  Console().Printf("mmmmmmmm");
  Draw();
  constexpr std::size_t kM = 8;  // The columns that each "m" takes.
  // The last "m" may end in blank columns, so the ink can stop up to one width short.
  EXPECT_GE(Ink(input_y).size(), prompt.size() + 3 * kM);
  EXPECT_LE(Ink(input_y).size(), prompt.size() + 4 * kM);
  EXPECT_GE(Ink(above).size(), 5 + 7 * kM);
  EXPECT_LE(Ink(above).size(), 5 + 8 * kM);
  // The new line pushed the others up a row: the empty one is here now, and the title is above it.
  EXPECT_THAT(Ink(above - 13), IsEmpty());
  EXPECT_THAT(Ink(above - 26), Not(IsEmpty()));
  // Right of the text there is only the background.
  EXPECT_EQ(Look(Quillmar.screen, {300, 0, 340, 160}), Rows(160, std::string(340, 'B')));
}

TEST_F(ConsolePicture, ShowsTheCursorAtItsPlaceWhileItBlinksOn) {
  OpenOpaque();
  Type("mmmm");
  // The columns of the input line that the cursor changes.
  const auto cursor_columns = [] {
    const SDL_Rect band = {0, 142, 640, 13};
    // The two drawings differ in nothing but the blink, so the columns that change belong to the
    // cursor.
    Draw(false);
    const Rows hidden = Look(Quillmar.screen, band);
    Draw(true);
    const Rows shown = Look(Quillmar.screen, band);
    std::set<int> columns;
    for (std::size_t y = 0; y < shown.size(); ++y) {
      for (std::size_t x = 0; x < shown[y].size(); ++x) {
        if (shown[y][x] != hidden[y][x]) columns.insert(static_cast<int>(x));
      }
    }
    return columns;
  };
  const std::set<int> at_end = cursor_columns();
  ASSERT_THAT(at_end, Not(IsEmpty()));
  EXPECT_GT(*at_end.begin(), 5 + 5 + 3 * 8);  // After ">mmm" at least.
  Press(SDLK_HOME);
  const std::set<int> at_start = cursor_columns();
  ASSERT_THAT(at_start, Not(IsEmpty()));
  EXPECT_GE(*at_start.begin(), 5);
  EXPECT_LT(*at_start.rbegin(), 5 + 5 + 8 + 4);  // Within the first "m".
}

TEST_F(ConsolePicture, ShowsNoInputLineWithoutInput) {
  OpenOpaque();
  Window().features = WINFEAT_NOINPUT;
  Draw();
  EXPECT_THAT(Ink(142), IsEmpty());
  // The title stays in its row, 111: the text does not move down into the room that the input line
  // leaves.
  EXPECT_THAT(Ink(142 - 13 - 5 - 13), Not(IsEmpty()));
}

TEST_F(ConsolePicture, FollowsAMove) {
  OpenOpaque();
  Console().Execute("con move 0 200");
  Draw();
  // The 162 rows are one above the console, its own 160, and one below it at row 360.
  EXPECT_EQ(Look(Quillmar.screen, {0, 199, 1, 162}), [] {
    Rows column(162, "B");
    column.front() = column.back() = ".";
    return column;
  }());
  EXPECT_THAT(Ink(200 + 142), Not(IsEmpty()));
}

}  // namespace
}  // namespace qlm::test
