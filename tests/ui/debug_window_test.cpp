/*
 * Tests the debug window, which shows named values, called watches, and is worked through the
 * console's "debug" command. AddWatch takes addresses, Update reads the values into the window's
 * lines at most about twice a second, and Draw lays those lines out, newest first. The picture
 * tests draw the same texts with the window's own font onto a copy of the screen and compare pixel
 * by pixel. The fixture enables the console beforehand, since a disabled one drops the answers
 * that the command tests read.
 */
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "media/surface.h"
#include "support/overlay_test.h"

namespace qlm::test {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAreArray;
using ::testing::FieldsAre;
using ::testing::Ge;
using ::testing::Le;

using Lines = std::vector<std::string>;

constexpr char kSyntaxError[] = " Syntax error or command not found";

// Allows for the rounding of a blend, 2 steps either way.
auto Near(int value) { return AllOf(Ge(value - 2), Le(value + 2)); }

// Returns a copy, so that a test can compare it with the window's lines after later updates.
Lines LinesOf(cSimpleWin& window) {
  const std::deque<std::string>& lines = WindowOf(window).lines;
  return {lines.begin(), lines.end()};
}

/// A text as the window is to draw it, in its own font and cut at its edges.
struct Text {
  std::string text;
  int x;
  int y;
};

/// The engine's debug window over a white screen, and its console enabled for the answers.
class DebugWatchWindow : public OverlayTest {
 protected:
  DebugWatchWindow() {
    Clear('W');
    Console().Enable();
  }

  /// The lines that the console adds for `line`, without the empty one that ends each answer.
  static Lines Answers(const char* line) {
    const std::deque<std::string>& lines = WindowOf(Console()).lines;
    // Kept as a count and not as an iterator, because adding to a deque makes its iterators
    // invalid.
    const auto before = static_cast<std::ptrdiff_t>(lines.size());
    Console().Execute(line);
    Lines answers(lines.begin() + before, lines.end());
    // Checked before pop_back, which must not be called on an empty vector. ADD_FAILURE is used
    // because the ASSERT macros cannot leave a function that returns a value.
    if (answers.empty() || !answers.back().empty()) {
      ADD_FAILURE() << "no empty line closes the answer";
      return answers;
    }
    answers.pop_back();
    return answers;
  }

  /// Enabled and shown at once.
  static void Appear() {
    // The order matters: Show does nothing on a disabled window, and the feature must be set
    // before Show, or a fade would begin that needs updates and clock time to end.
    DebugWindow().Enable();
    WindowOf(DebugWindow()).features = WINFEAT_NOFADE;
    DebugWindow().Show(1);
  }

  static Quillmar_CFont& Font() { return *WindowOf(DebugWindow()).font; }
  static int Width(const std::string& text) { return Font().GetStringWidth(text.c_str()); }

  /// Where the window's lines start: 5 pixels in, below the title.
  static int OriginX() { return DebugWindow().GetRect().x + 5; }
  // The title takes one font height above the lines. The first text stands another 5 pixels in and
  // down from this origin.
  static int OriginY() { return DebugWindow().GetRect().y + Font().GetHeight() + 5; }

  // The copy has the same pixel format, so raw pixel values of the two surfaces can be compared
  // directly.
  static SurfacePtr Copy(SDL_Surface& surface) {
    return SurfacePtr(SDL_ConvertSurface(&surface, surface.format, 0));
  }

  /// `before` with the window's background and `texts` on it.
  static SurfacePtr Expected(SDL_Surface& before, const std::vector<Text>& texts) {
    SurfacePtr expected = Copy(before);
    const WindowState& window = WindowOf(DebugWindow());
    // A copy, because SDL_BlitSurface writes the clipped area back into the rectangle it is given.
    SDL_Rect area = window.rect;
    SDL_BlitSurface(window.background.get(), nullptr, expected.get(), &area);
    for (const Text& text : texts) {
      // The window's rectangle limits the text, so a line that is too wide ends at the edge here
      // as well.
      window.font->PutString(expected.get(), text.x, text.y, text.text.c_str(), &window.rect);
    }
    return expected;
  }

  /// Where the screen first differs from `expected`, or nothing.
  static std::string Difference(const SDL_Surface& expected) {
    const SDL_Surface& screen = *Quillmar.screen;
    for (int y = 0; y < screen.h; ++y) {
      for (int x = 0; x < screen.w; ++x) {
        const Uint32 want = ReadPixel(expected, x, y);
        const Uint32 got = ReadPixel(screen, x, y);
        if (want == got) continue;
        char text[64];
        std::snprintf(text, sizeof text, "(%d,%d) is %06X, not %06X", x, y, got, want);
        return text;
      }
    }
    return "";
  }

  static bool DrawsNothing() {
    // Taken before the drawing: the background is blended, so the expected picture depends on what
    // was underneath.
    const SurfacePtr before = Copy(*Quillmar.screen);
    DebugWindow().Draw();
    return Difference(*before).empty();
  }

  /// Draws the window and tells how the screen differs from `texts` drawn on its background.
  static std::string Draws(const std::vector<Text>& texts) {
    const SurfacePtr before = Copy(*Quillmar.screen);
    DebugWindow().Draw();
    const SurfacePtr expected = Expected(*before, texts);
    return Difference(*expected);
  }
};

TEST_F(DebugWatchWindow, StartsHiddenInTheMiddleOfTheScreenAndDrawsItsTitleOnGreen) {
  EXPECT_FALSE(DebugWindow().IsEnabled());
  EXPECT_EQ(DebugWindow().GetVisibility(), WIN_HIDDEN);
  const SDL_Rect& rect = DebugWindow().GetRect();
  // A third of the screen each way, 640 / 3 = 213 and 480 / 3 = 160, starting at 213 and at half
  // the height.
  EXPECT_THAT(rect, FieldsAre(213, 240, 213, 160));
  const std::string title = "Quillmar Debug Window";
  EXPECT_EQ(WindowOf(DebugWindow()).title, title);
  EXPECT_EQ(DebugWindow().GetAlpha(), 128);

  EXPECT_TRUE(DrawsNothing());  // Not before it is enabled and shown.
  Appear();
  EXPECT_EQ(Draws({{title, rect.x + (rect.w - Width(title)) / 2, rect.y + 5}}), "");

  // Half green, half white, in a corner that the title leaves alone.
  const SDL_Surface& screen = *Quillmar.screen;
  // The last pixel inside is (213 + 213 - 1, 240 + 160 - 1) = (425,399).
  for (const auto& [x, y] : {std::pair{213, 240}, {425, 399}, {214, 398}}) {
    Uint8 rgb[3];
    SDL_GetRGB(ReadPixel(screen, x, y), screen.format, &rgb[0], &rgb[1], &rgb[2]);
    // Green 192 and white 255 meet at about 223; red and blue drop from 255 to 127.
    EXPECT_THAT(rgb, ElementsAre(Near(127), Near(223), Near(127))) << x << "," << y;
  }
  // One pixel beyond the left, right, top and bottom edges, where the screen must stay white.
  for (const auto& [x, y] : {std::pair{212, 240}, {426, 300}, {300, 239}, {300, 400}}) {
    EXPECT_EQ(ReadPixel(screen, x, y), Color(screen, 'W')) << x << "," << y;
  }
}

TEST_F(DebugWatchWindow, DrawsTheNewestWatchFirstAndWrapsWhatDoesNotFit) {
  const Sint32 one = 1;
  const Sint32 two = 2;
  const int w = DebugWindow().GetRect().w;
  const int h = Font().GetHeight();
  // Where the second text of a row starts: the first one's indent of 5, its width and a gap of 10.
  const int beside = 5 + Width("second 2") + 10;
  ASSERT_LT(beside + Width("first 1"), w);
  // Lengthened one letter at a time until it no longer fits behind "first 1". This keeps the test
  // independent of the exact widths of the font.
  std::string next_row = "n";  // Too long for the rest of the first row.
  while (beside + Width("first 1") + 10 + Width(next_row) < w) next_row += 'n';
  ASSERT_LT(5 + Width(next_row) + 10 + Width("tail"), w);
  const std::string wide(60, 'w');
  // Wider than the window by itself, so it must get a row of its own and be cut, and "after" must
  // go to the next row.
  ASSERT_GE(Width(wide), w);

  // Drawn from the last to the first.
  for (const char* name : {"after", wide.c_str(), "tail", next_row.c_str()}) {
    // Without an address for a value, the watch shows its name alone.
    DebugWindow().AddWatch(name, nullptr, nullptr);
  }
  DebugWindow().AddWatch("first", &one, nullptr);
  DebugWindow().AddWatch("second", &two, nullptr);
  Appear();
  ASSERT_TRUE(DebugWindow().Update());
  // Works out the places anew from the window's current rectangle, so the same list serves before
  // and after the move.
  const auto texts = [&] {
    const int x = OriginX();
    const int y = OriginY();
    const std::string title = WindowOf(DebugWindow()).title;
    const SDL_Rect& rect = DebugWindow().GetRect();
    return std::vector<Text>{{title, rect.x + (rect.w - Width(title)) / 2, rect.y + 5},
                             {"second 2", x + 5, y + 5},
                             {"first 1", x + beside, y + 5},
                             {next_row, x + 5, y + 5 + h},
                             {"tail", x + 5 + Width(next_row) + 10, y + 5 + h},
                             {wide, x + 5, y + 5 + 2 * h},
                             {"after", x + 5, y + 5 + 3 * h}};
  };
  EXPECT_EQ(Draws(texts()), "");

  // The lines follow the window.
  Clear('W');
  // No update follows: Draw itself must take the new position into account.
  DebugWindow().Move(10, 20);
  EXPECT_EQ(Draws(texts()), "");
}

TEST_F(DebugWatchWindow, ShowsEachWatchAsItsNameAndValues) {
  Sint32 integer = 42;
  double number = 3.14159265;
  const std::string long_name(200, 'n');
  EXPECT_EQ(DebugWindow().AddWatch("both", &integer, &number), 1);
  EXPECT_EQ(DebugWindow().AddWatch("frames", &integer, nullptr), 1);
  EXPECT_EQ(DebugWindow().AddWatch("ratio", nullptr, &number), 1);
  EXPECT_EQ(DebugWindow().AddWatch("plain", nullptr, nullptr), 1);
  // The name fills the 127 characters that a line can have, so the 42 behind it is lost.
  EXPECT_EQ(DebugWindow().AddWatch(long_name.c_str(), &integer, nullptr), 1);
  EXPECT_EQ(DebugWindow().AddWatch(nullptr, &integer, nullptr), 0);
  Appear();
  ASSERT_TRUE(DebugWindow().Update());
  const std::string cut = long_name.substr(0, 127);
  // The lines are in the order of adding, although Draw starts from the last. An integer comes
  // before a floating-point value, which gets four decimals.
  const Lines shown = {"both 42 3.1416", "frames 42", "ratio 3.1416", "plain", cut};
  EXPECT_EQ(LinesOf(DebugWindow()), shown);

  // The list reads the values now; the window keeps the last that it read.
  integer = -7;
  number = -0.125;
  EXPECT_THAT(Answers("debug list"),
              ElementsAre(" both -7 -0.1250", " frames -7", " ratio -0.1250", " plain", " " + cut));
  EXPECT_EQ(LinesOf(DebugWindow()), shown);
}

TEST_F(DebugWatchWindow, ReadsItsWatchesOncePerHalfSecondAndALogicFrame) {
  // Counts on with each frame, so the text of the watch tells in which frame it was read.
  Sint32 frame = 0;
  DebugWindow().AddWatch("frame", &frame, nullptr);
  Appear();
  for (const Uint32 step : {1U, 20U, 50U, 300U}) {
    SCOPED_TRACE(step);
    std::vector<Uint32> periods;
    // The counter and the clock advance in the loop header, so the `continue` below does not skip
    // them.
    for (Uint32 last = 0; periods.size() < 3; ++frame, ticks += step) {
      // Cleared in each frame, so that a request seen after Update belongs to that frame: a redraw
      // is asked for exactly when the watches are read.
      Quillmar.SetOverlayRedraw(0);
      const Lines before = LinesOf(DebugWindow());
      const bool read = DebugWindow().Update();
      EXPECT_EQ(Quillmar.GetOverlayRedraw(), read);
      if (!read) {
        EXPECT_EQ(LinesOf(DebugWindow()), before);
        continue;
      }
      EXPECT_THAT(LinesOf(DebugWindow()), ElementsAre("frame " + std::to_string(frame)));
      // The first reading has no earlier one to be measured from; `last` is 0 until then.
      if (last != 0) periods.push_back(ticks - last);
      last = ticks;
    }
    // Measured from the frame after the last reading, to a frame 500 ms or more later.
    const Uint32 period = step + (500 + step - 1) / step * step;
    EXPECT_THAT(periods, Each(period));
  }

  // Neither a disabled nor a hidden window reads them.
  for (const auto& leave : {+[] { DebugWindow().Disable(); }, +[] { DebugWindow().Show(0); }}) {
    Appear();
    leave();
    const Lines kept = LinesOf(DebugWindow());
    for (int second = 0; second < 3; ++second, ++frame, ticks += 1000) {
      EXPECT_FALSE(DebugWindow().Update());
    }
    EXPECT_EQ(LinesOf(DebugWindow()), kept);
  }
}

TEST_F(DebugWatchWindow, RegistersItsCommandInTheConsole) {
  EXPECT_THAT(Answers("help"), ElementsAre(" debug - Debug window control commands",
                                           " con - Console control commands",
                                           " help - List all registered commands"));
  const Lines usage = Answers("debug");
  // Stops the test here if the count is wrong, since the lines below are taken by index.
  ASSERT_EQ(usage.size(), 10U);
  EXPECT_EQ(usage[0], " usage: debug <parameter> [value]");
  EXPECT_THAT(usage[1], AllOf(StartsWith("  <alpha> [64 to 255] - "), HasSubstr("alpha value")));
  EXPECT_THAT(
      Lines(usage.begin() + 2, usage.end()),
      ElementsAre("  <color> R G B - Set the debug window background color",
                  "  <enable> [0]|[1] - Enable or disable the debug window",
                  "  <hide> - Hide the debug window", "  <list> - List all watches and its values",
                  "  <move> x y - Move the debug window to (x,y). Negative value to preserve "
                  "current value",
                  "  <remove> watch - Remove a watch",
                  "  <resize> w h - Resize the debug window to (w,h). Negative value to preserve "
                  "current value",
                  "  <show> - Show the debug window"));
}

// The answers name the value in force, not the one asked for: while disabled, "debug alpha 200"
// reports 128. The clock stands still, so the fade begun by "debug show" lasts to the end of the
// table, and neither hiding nor disabling changes it.
TEST_F(DebugWatchWindow, AnswersEachParameterOfItsCommand) {
  // At x = 427 there are 640 - 427 = 213 pixels to the right, so a resize to 300 leaves 213; after
  // the move to 0 it succeeds. A width of 149 is too narrow and keeps the 300, while a height of
  // 1000 is cut to the screen's 480.
  const struct {
    const char* line;
    Lines answers;
    Uint8 visibility = WIN_HIDDEN;
  } cases[] = {
      // Disabled, the window only reports.
      {"debug enable", {" Debug window is disabled"}},
      {"debug alpha 200", {" New alpha value 128 set"}},
      {"debug move 10 10", {" New position (213,240) set"}},
      {"debug show", {}},
      {"debug enable 0", {" Debug window disabled"}},
      {"debug show", {}},
      {"debug enable 1", {" Debug window enabled"}},
      {"debug enable", {" Debug window is enabled"}},
      {"debug alpha", {" Current alpha value: 128"}},
      {"debug alpha 300", {" New alpha value 255 set"}},
      {"debug alpha 10 20", {" New alpha value 64 set"}},
      {"debug alpha x", {" New alpha value 64 set"}},
      {"debug color", {" Current background color value (0x00c000)"}},
      {"debug color 1 2", {" Current background color value (0x00c000)"}},
      {"debug color 300 -5 128", {" New background color (255,0,128) set"}},
      {"debug color", {" Current background color value (0x00ff0080)"}},
      {"debug move", {" Current debug position (213,240)"}},
      {"debug move 7", {" Current debug position (213,240)"}},
      {"debug move 100 -1", {" New position (100,240) set"}},
      {"debug move 1000 0", {" New position (427,0) set"}},
      {"debug resize 99", {" Current debug size (213x160)"}},
      {"debug resize 300 -1", {" New size (213x160) set"}},
      {"debug move 0 -1", {" New position (0,0) set"}},
      {"debug resize 300 -1", {" New size (300x160) set"}},
      {"debug resize 149 1000", {" New size (300x480) set"}},
      {"debug show", {}, WIN_FADEIN},
      {"debug hide", {}, WIN_FADEIN},  // A fade is not interrupted.
      {"debug enable 0", {" Debug window disabled"}, WIN_FADEIN},
      {"debug bogus", {kSyntaxError}, WIN_FADEIN},
      {"debug Show", {kSyntaxError}, WIN_FADEIN},
      {"debug remove", {kSyntaxError}, WIN_FADEIN},
  };
  for (const auto& tried : cases) {
    SCOPED_TRACE(tried.line);
    EXPECT_THAT(Answers(tried.line), ElementsAreArray(tried.answers));
    EXPECT_EQ(DebugWindow().GetVisibility(), tried.visibility);
  }
}

TEST_F(DebugWatchWindow, RemovesTheFirstWatchOfAName) {
  const Sint32 one = 1;
  const Sint32 two = 2;
  DebugWindow().AddWatch("x", &one, nullptr);
  DebugWindow().AddWatch("y", nullptr, nullptr);
  DebugWindow().AddWatch("x", &two, nullptr);
  // Names are compared with their case, so "X" does not find "x".
  EXPECT_THAT(Answers("debug remove X"), ElementsAre(" Watch 'X' not found"));
  EXPECT_THAT(Answers("debug remove x"), ElementsAre(" Watch 'x' removed"));
  // The value 2 shows that the older of the two watches went and the newer stayed.
  EXPECT_THAT(Answers("debug list"), ElementsAre(" y", " x 2"));
  EXPECT_EQ(DebugWindow().RemoveWatch(nullptr), 0);
  EXPECT_EQ(DebugWindow().RemoveWatch("x"), 1);
  EXPECT_EQ(DebugWindow().RemoveWatch("x"), 0);
  EXPECT_THAT(Answers("debug list"), ElementsAre(" y"));
}

TEST_F(DebugWatchWindow, WorksWithoutAConsole) {
  // A missing console costs a warning, but the window is built and can be worked through
  // DebugCommand.
  cDebugWO window(nullptr, "Mine");
  EXPECT_EQ(TakeLog(), " . [DebugWO] Warning: console hook not available.\n");
  EXPECT_EQ(WindowOf(window).title, "Mine");
  // The first word is the command's name, as when the console passes a line on.
  EXPECT_EQ(window.DebugCommand({"debug", "enable", "1"}), 1);
  EXPECT_TRUE(window.IsEnabled());
  EXPECT_FALSE(DebugWindow().IsEnabled());

  // The console's command still works the engine's window.
  EXPECT_THAT(Answers("debug enable 1"), ElementsAre(" Debug window enabled"));
  EXPECT_TRUE(DebugWindow().IsEnabled());
  // The two windows are independent: disabling this one leaves the engine's enabled.
  EXPECT_EQ(window.DebugCommand({"debug", "enable", "0"}), 1);
  EXPECT_FALSE(window.IsEnabled());
  EXPECT_TRUE(DebugWindow().IsEnabled());
}

TEST_F(DebugWatchWindow, LeavesACommandThatFailsOnceItIsDeleted) {
  // The console keeps the registered command after the window is deleted, so the command must
  // notice this and give up with a syntax error.
  Internals::Of(Quillmar).debug_window.reset();
  EXPECT_THAT(Answers("debug"), ElementsAre(kSyntaxError));
  EXPECT_THAT(Answers("help"), Contains(" debug - Debug window control commands"));
}

TEST_F(DebugWatchWindow, LosesItsAnswersWhenItsConsoleGoesFirst) {
  auto console = std::make_unique<cConsole>();
  console->Enable();
  cDebugWO older(console.get());
  // Both windows use one console although it takes the name "debug" just once, so the loss of the
  // console must reach both of them.
  cDebugWO newer(console.get());
  console.reset();
  for (cDebugWO* window : {&older, &newer}) {
    // The command still counts as done; its answer has nowhere to go.
    EXPECT_EQ(window->DebugCommand({"debug", "alpha"}), 1);
    EXPECT_EQ(window->DebugCommand({"debug"}), 1);
  }
}

/// Too narrow by one pixel for the debug window, while the console fits.
class DebugWindowOnASmallScreen : public OverlayTest {
 protected:
  // A third of 449 is 149, one less than the 150 that the window needs.
  DebugWindowOnASmallScreen() : OverlayTest(449, 300) {}
};

TEST_F(DebugWindowOnASmallScreen, CannotBeEnabled) {
  Console().Enable();
  ASSERT_TRUE(Console().IsEnabled());
  Console().Execute("debug enable 1");
  EXPECT_EQ(TakeLog(), " \xB7 [SimpleWin] Warning: the window size is too small (149x100)\n");
  // The answer tells the state after the attempt, not the one that was asked for.
  EXPECT_THAT(WindowOf(Console()).lines, Contains(" Debug window disabled"));
  EXPECT_FALSE(DebugWindow().IsEnabled());
}

}  // namespace
}  // namespace qlm::test
