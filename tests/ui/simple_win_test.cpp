#include <Quillmar/IImage.h>

#include <utility>
#include <vector>

#include "support/overlay_test.h"

namespace qlm::test {
namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"  // As the engine's own windows.

/// The smallest window of the base, red, that counts what the base asks of it.
class Panel final : public cSimpleWin {
 public:
  explicit Panel(bool painted = true) {
    if (painted) PaintNewBackground(*this, 255, 0, 0);
  }
  ~Panel() = default;
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  void Draw() override { ++draws; }
  void Layout() override { ++layouts; }

  int draws = 0;
  int layouts = 0;
};

#pragma GCC diagnostic pop

/// The alpha that the background is blitted with: 255 while the surface's alpha is off.
int AppliedAlpha(cSimpleWin& window) {
  const SDL_Surface* background = WindowOf(window).background.get();
  if (!background) return -1;
  return background->flags & SDL_SRCALPHA ? background->format->alpha : SDL_ALPHA_OPAQUE;
}

/// What a fade step leaves: the visibility, the applied alpha and whether a redraw is asked for.
struct Step {
  Uint8 visibility;
  int alpha;
  bool redraw;
  friend bool operator==(const Step&, const Step&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Step& step) {
    return out << "{" << int{step.visibility} << ", " << step.alpha << ", " << step.redraw << "}";
  }
};

class SimpleWin : public OverlayTest {
 protected:
  /// A single-buffered screen keeps no request after it is drawn.
  static void ForgetRedraw() { Internals::Of(Quillmar).redraw = Redraw::kNever; }

  /// The window's updates at `elapsed` milliseconds after now, the first of which starts its fade.
  static std::vector<Step> Fade(cSimpleWin& window, std::initializer_list<Uint32> elapsed) {
    const Uint32 start = ticks;
    std::vector<Step> steps;
    for (const Uint32 e : elapsed) {
      ticks = start + e;
      ForgetRedraw();
      EXPECT_TRUE(window.Update()) << e;
      steps.push_back({window.GetVisibility(), AppliedAlpha(window), Quillmar.GetOverlayRedraw()});
    }
    return steps;
  }

  /// Fades the window in to the end.
  static void ShowFully(cSimpleWin& window) {
    window.Show(1);
    Fade(window, {0, 1001});
    ASSERT_EQ(window.GetVisibility(), WIN_SHOWN);
  }
};

TEST_F(SimpleWin, StartsDisabledHiddenAndSmallWithTheBuiltinFont) {
  Panel panel(false);
  const WindowState& window = WindowOf(panel);
  EXPECT_FALSE(panel.IsEnabled());
  EXPECT_EQ(panel.GetVisibility(), WIN_HIDDEN);
  const SDL_Rect& rect = panel.GetRect();
  EXPECT_EQ((std::array{rect.x, rect.y}), (std::array<Sint16, 2>{0, 0}));
  EXPECT_EQ((std::array{rect.w, rect.h}), (std::array<Uint16, 2>{150, 100}));
  EXPECT_EQ(panel.GetAlpha(), 128);
  EXPECT_EQ(panel.GetColor(), 0U);
  EXPECT_FALSE(window.background);
  ASSERT_TRUE(window.font);
  EXPECT_STREQ(window.font->GetName(), "Quillmar builtin font");
  EXPECT_EQ(window.font->GetHeight(), 13);
  EXPECT_EQ(window.features, 0U);
  EXPECT_THAT(window.lines, IsEmpty());
  EXPECT_EQ(panel.LoadBuiltinFont(), 1);
  EXPECT_FALSE(panel.Update());
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(SimpleWin, HasNoFontWithoutTheImageService) {
  Quillmar_IImage* const images = std::exchange(IImage, nullptr);
  Panel panel;
  IImage = images;
  EXPECT_FALSE(WindowOf(panel).font);
  panel.Enable();
  EXPECT_EQ(TakeLog(), " \xB7 [SimpleWin] Warning: a font is needed for the window\n");
  EXPECT_FALSE(panel.IsEnabled());

  EXPECT_EQ(panel.LoadBuiltinFont(), 1);  // It can be enabled later.
  panel.Enable();
  EXPECT_TRUE(panel.IsEnabled());
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(SimpleWin, EnableLogsTheFirstCheckThatFails) {
  Panel panel(false);
  WindowState& window = WindowOf(panel);
  window.rect.h = 99;
  ForgetRedraw();
  panel.Enable();
  EXPECT_EQ(TakeLog(), " \xB7 [SimpleWin] Warning: the window size is too small (150x99)\n");
  window.rect = {.x = 0, .y = 0, .w = 149, .h = 100};
  panel.Enable();
  EXPECT_EQ(TakeLog(), " \xB7 [SimpleWin] Warning: the window size is too small (149x100)\n");
  window.rect.w = 150;
  panel.Enable();
  EXPECT_EQ(TakeLog(),
            " \xB7 [SimpleWin] Warning: a background image or color is needed for the window\n");
  PaintNewBackground(panel, 0, 0, 255);
  window.font.reset();
  panel.Enable();
  EXPECT_EQ(TakeLog(), " \xB7 [SimpleWin] Warning: a font is needed for the window\n");
  EXPECT_FALSE(panel.IsEnabled());

  panel.LoadBuiltinFont();
  panel.Enable();
  EXPECT_EQ(TakeLog(), "");
  EXPECT_TRUE(panel.IsEnabled());
  EXPECT_EQ(panel.GetVisibility(), WIN_HIDDEN);
  EXPECT_FALSE(Quillmar.GetOverlayRedraw());
  EXPECT_EQ((std::array{panel.draws, panel.layouts}), (std::array{0, 0}));
}

TEST_F(SimpleWin, WithoutAScreenEnableDoesNothingAndLogsNothing) {
  Panel panel;
  SDL_Surface* const screen = std::exchange(Quillmar.screen, nullptr);
  panel.Enable();
  Quillmar.screen = screen;
  EXPECT_FALSE(panel.IsEnabled());
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(SimpleWin, ADisabledWindowNeitherFadesShowsMovesResizesNorRepaints) {
  Panel panel;
  const Uint32 red = panel.GetColor();
  ForgetRedraw();
  panel.Show(1);
  panel.Move(10, 10);
  panel.Resize(200, 200);
  panel.SetColor(0, 255, 0);
  panel.SetBackground(0);
  panel.SetAlpha(200);
  EXPECT_FALSE(panel.Update());
  EXPECT_EQ(panel.GetVisibility(), WIN_HIDDEN);
  EXPECT_EQ(panel.GetRect().x, 0);
  EXPECT_EQ(panel.GetRect().w, 150);
  EXPECT_EQ(panel.GetColor(), red);
  EXPECT_EQ(panel.GetAlpha(), 128);
  EXPECT_EQ(panel.layouts, 0);
  EXPECT_FALSE(Quillmar.GetOverlayRedraw());

  panel.ApplyAlpha(77);  // This works in any state.
  EXPECT_EQ(AppliedAlpha(panel), 77);
}

TEST_F(SimpleWin, FadesOutInASecondFromTheStoredAlpha) {
  Panel panel;
  panel.Enable();
  ShowFully(panel);
  EXPECT_EQ(AppliedAlpha(panel), 128);
  ForgetRedraw();
  panel.Show(0);
  EXPECT_EQ(panel.GetVisibility(), WIN_FADEOUT);
  EXPECT_TRUE(Quillmar.GetOverlayRedraw());
  EXPECT_EQ(AppliedAlpha(panel), 128);  // Nothing changes before the first step.
  EXPECT_THAT(Fade(panel, {0, 500, 999, 1000, 1001}),
              ElementsAre(Step{WIN_FADEOUT, 128, true}, Step{WIN_FADEOUT, 64, true},
                          Step{WIN_FADEOUT, 1, true}, Step{WIN_FADEOUT, 0, true},
                          Step{WIN_HIDDEN, 0, false}));
  EXPECT_EQ(panel.GetAlpha(), 128);
  EXPECT_FALSE(panel.Update());
  EXPECT_EQ(WindowOf(panel).font->GetSurface()->format->alpha, 0);
}

TEST_F(SimpleWin, FadesInInASecondToTheStoredAlphaDroppingFractions) {
  Panel panel;
  panel.Enable();
  panel.SetAlpha(200);
  ForgetRedraw();
  panel.Show(1);
  EXPECT_EQ(panel.GetVisibility(), WIN_FADEIN);
  EXPECT_EQ(AppliedAlpha(panel), 0);
  EXPECT_TRUE(Quillmar.GetOverlayRedraw());
  ticks += 7;  // The fade starts at its first step, not at Show.
  EXPECT_THAT(Fade(panel, {0, 333, 1000, 1001}),
              ElementsAre(Step{WIN_FADEIN, 0, true}, Step{WIN_FADEIN, 66, true},
                          Step{WIN_FADEIN, 200, true}, Step{WIN_SHOWN, 200, false}));
  EXPECT_EQ(WindowOf(panel).font->GetSurface()->format->alpha, 200);

  panel.Show(0);
  EXPECT_THAT(Fade(panel, {0, 333, 2000}),
              ElementsAre(Step{WIN_FADEOUT, 200, true}, Step{WIN_FADEOUT, 134, true},
                          Step{WIN_HIDDEN, 0, false}));
}

TEST_F(SimpleWin, AFadeMayStartAtTickZero) {
  Panel panel;
  panel.Enable();
  ticks = 0;
  panel.Show(1);
  EXPECT_THAT(Fade(panel, {0, 500, 1000, 1001}),
              ElementsAre(Step{WIN_FADEIN, 0, true}, Step{WIN_FADEIN, 64, true},
                          Step{WIN_FADEIN, 128, true}, Step{WIN_SHOWN, 128, false}));
}

TEST_F(SimpleWin, ShowIsIgnoredDuringAFadeAndWhenItChangesNothing) {
  Panel panel;
  panel.Enable();
  ForgetRedraw();
  panel.Show(0);
  panel.Show(-5);
  EXPECT_EQ(panel.GetVisibility(), WIN_HIDDEN);
  EXPECT_FALSE(Quillmar.GetOverlayRedraw());

  panel.Show(1);
  Fade(panel, {0});
  panel.Show(0);
  EXPECT_EQ(panel.GetVisibility(), WIN_FADEIN);
  EXPECT_THAT(Fade(panel, {500, 1001}),
              ElementsAre(Step{WIN_FADEIN, 64, true}, Step{WIN_SHOWN, 128, false}));
  ForgetRedraw();
  panel.Show(3);
  EXPECT_FALSE(Quillmar.GetOverlayRedraw());

  panel.Show(0);
  Fade(panel, {0});
  panel.Show(1);  // The fade out ends and the window is hidden.
  EXPECT_THAT(Fade(panel, {500, 1001}),
              ElementsAre(Step{WIN_FADEOUT, 64, true}, Step{WIN_HIDDEN, 0, false}));
}

TEST_F(SimpleWin, WithNoFadeShowActsAtOnceAndAppliesTheStoredAlpha) {
  Panel panel;
  panel.Enable();
  ShowFully(panel);
  panel.Show(0);
  Fade(panel, {0, 1001});
  EXPECT_EQ(AppliedAlpha(panel), 0);  // What the fade out left.

  WindowOf(panel).features = WINFEAT_NOFADE;
  ForgetRedraw();
  panel.Show(1);
  EXPECT_EQ(panel.GetVisibility(), WIN_SHOWN);
  EXPECT_EQ(AppliedAlpha(panel), 128);
  EXPECT_TRUE(Quillmar.GetOverlayRedraw());
  ForgetRedraw();
  panel.Show(1);  // It acts even when nothing changes.
  EXPECT_TRUE(Quillmar.GetOverlayRedraw());
  panel.Show(0);
  EXPECT_EQ(panel.GetVisibility(), WIN_HIDDEN);
  EXPECT_FALSE(panel.Update());
}

TEST_F(SimpleWin, ShowWithNoFadeEndsARunningFade) {
  Panel panel;
  panel.Enable();
  panel.Show(1);
  Fade(panel, {0, 400});
  WindowState& window = WindowOf(panel);
  window.features = WINFEAT_NOFADE;
  panel.Show(0);
  EXPECT_EQ(panel.GetVisibility(), WIN_HIDDEN);

  window.features = 0;
  ticks += 500;
  panel.Show(1);
  // A new fade, from its own first step.
  EXPECT_THAT(Fade(panel, {0, 250}),
              ElementsAre(Step{WIN_FADEIN, 0, true}, Step{WIN_FADEIN, 32, true}));
  window.features = WINFEAT_NOFADE;
  panel.Show(1);
  EXPECT_EQ(panel.GetVisibility(), WIN_SHOWN);
  EXPECT_EQ(AppliedAlpha(panel), 128);
  window.features = 0;
  panel.Show(0);
  EXPECT_THAT(Fade(panel, {0}), ElementsAre(Step{WIN_FADEOUT, 128, true}));
}

TEST_F(SimpleWin, DisableFreezesAFade) {
  Panel panel;
  panel.Enable();
  panel.Show(1);
  Fade(panel, {0, 500});
  panel.Disable();
  ticks += 2000;
  EXPECT_FALSE(panel.Update());
  EXPECT_EQ(panel.GetVisibility(), WIN_FADEIN);
  EXPECT_EQ(AppliedAlpha(panel), 64);
  panel.Enable();
  EXPECT_EQ(panel.GetVisibility(), WIN_FADEIN);
  EXPECT_TRUE(panel.Update());
  EXPECT_EQ(panel.GetVisibility(), WIN_SHOWN);
}

TEST_F(SimpleWin, MoveKeepsTheWindowOnTheRightAndBottomEdges) {
  Panel panel;
  panel.Enable();
  const struct {
    Sint16 x, y;
    Sint16 moved_x, moved_y;
  } cases[] = {
      {600, 0, 490, 0}, {-1, 50, 490, 50},    {10, -1, 10, 50},   {-5, 470, 10, 380},
      {0, 380, 0, 380}, {490, 381, 490, 380}, {-1, -1, 490, 380}, {32767, 0, 490, 0},
  };
  int layouts = 0;
  for (const auto& [x, y, moved_x, moved_y] : cases) {
    ForgetRedraw();
    panel.Move(x, y);
    EXPECT_EQ((std::array{panel.GetRect().x, panel.GetRect().y}), (std::array{moved_x, moved_y}))
        << x << "," << y;
    EXPECT_EQ(panel.layouts, ++layouts);
    EXPECT_TRUE(Quillmar.GetOverlayRedraw());
  }
}

TEST_F(SimpleWin, AWindowLargerThanTheScreenMovesToANegativeCoordinate) {
  Panel panel;
  panel.Enable();
  WindowOf(panel).rect.w = 700;
  panel.Move(10, 0);
  EXPECT_EQ(panel.GetRect().x, -60);
}

TEST_F(SimpleWin, ResizeKeepsSizesBelowTheLeastAndEndsAtTheScreensEdge) {
  Panel panel;
  panel.Enable();
  ForgetRedraw();
  panel.Resize(149, 99);
  panel.Resize(-300, -300);
  panel.Resize(150, 100);
  EXPECT_EQ(panel.layouts, 0);
  EXPECT_FALSE(Quillmar.GetOverlayRedraw());

  panel.Resize(100, 200);
  EXPECT_EQ((std::array{panel.GetRect().w, panel.GetRect().h}), (std::array<Uint16, 2>{150, 200}));
  EXPECT_EQ(panel.layouts, 1);
  EXPECT_TRUE(Quillmar.GetOverlayRedraw());

  panel.Move(-1, 400);  // At most 480 - 200.
  EXPECT_EQ(panel.GetRect().y, 280);
  panel.Resize(-1, 300);
  EXPECT_EQ(panel.GetRect().h, 200);
  panel.Resize(32767, 100);
  EXPECT_EQ((std::array{panel.GetRect().w, panel.GetRect().h}), (std::array<Uint16, 2>{640, 100}));
}

TEST_F(SimpleWin, AResizeNearTheEdgeMayLeaveTheWindowNarrow) {
  Panel panel;
  panel.Enable();
  WindowOf(panel).rect.x = 600;
  panel.Resize(200, -1);
  EXPECT_EQ(panel.GetRect().w, 40);
  EXPECT_EQ(WindowOf(panel).background->w, 40);
}

TEST_F(SimpleWin, ResizeRebuildsAPlainBackgroundWithTheAlpha) {
  Panel panel;
  panel.Enable();
  panel.SetColor(0, 255, 255);
  panel.SetAlpha(90);
  panel.Resize(160, 120);
  SDL_Surface* background = WindowOf(panel).background.get();
  ASSERT_TRUE(background);
  EXPECT_EQ((std::array{background->w, background->h}), (std::array{160, 120}));
  EXPECT_EQ(background->format->BitsPerPixel, Quillmar.screen->format->BitsPerPixel);
  EXPECT_EQ(Look(background), Rows(120, std::string(160, 'C')));
  EXPECT_EQ(AppliedAlpha(panel), 90);
  EXPECT_EQ(panel.GetColor(), Color(*Quillmar.screen, 'C'));
}

TEST_F(SimpleWin, SetColorAndSetBackgroundFillTheBackgroundWithoutARedraw) {
  Panel panel;
  panel.Enable();
  ForgetRedraw();
  panel.SetColor(0, 255, 0);
  EXPECT_EQ(panel.GetColor(), Color(*Quillmar.screen, 'G'));
  EXPECT_EQ(Look(WindowOf(panel).background.get()), Rows(100, std::string(150, 'G')));
  panel.SetBackground(Color(*Quillmar.screen, 'Y'));
  EXPECT_EQ(panel.GetColor(), SDL_MapRGB(Quillmar.screen->format, 255, 255, 0));
  EXPECT_EQ(Look(WindowOf(panel).background.get()), Rows(100, std::string(150, 'Y')));
  EXPECT_EQ(AppliedAlpha(panel), 128);
  EXPECT_FALSE(Quillmar.GetOverlayRedraw());
  EXPECT_EQ(panel.layouts, 0);
}

TEST_F(SimpleWin, SetAlphaKeepsAtLeast64AndTurnsTheSurfaceAlphaOffAt255) {
  Panel panel;
  panel.Enable();
  const struct {
    Uint8 alpha;
    Uint8 stored;
  } cases[] = {{10, 64}, {0, 64}, {63, 64}, {64, 64}, {200, 200}, {254, 254}, {255, 255}};
  for (const auto& [alpha, stored] : cases) {
    panel.SetAlpha(alpha);
    EXPECT_EQ(panel.GetAlpha(), stored) << int{alpha};
    EXPECT_EQ(AppliedAlpha(panel), stored) << int{alpha};
    EXPECT_EQ(WindowOf(panel).font->GetSurface()->format->alpha, stored) << int{alpha};
  }
  EXPECT_FALSE(WindowOf(panel).background->flags & SDL_SRCALPHA);
  panel.SetAlpha(100);
  EXPECT_TRUE(WindowOf(panel).background->flags & SDL_SRCALPHA);
}

TEST_F(SimpleWin, ApplyAlphaLeavesTheStoredAlpha) {
  Panel panel;
  panel.Enable();
  panel.ApplyAlpha(30);
  EXPECT_EQ(AppliedAlpha(panel), 30);
  EXPECT_EQ(panel.GetAlpha(), 128);
  panel.ApplyAlpha(255);
  EXPECT_FALSE(WindowOf(panel).background->flags & SDL_SRCALPHA);
  panel.ApplyAlpha();
  EXPECT_EQ(AppliedAlpha(panel), 128);
}

TEST_F(SimpleWin, UpdateIsFalseOnlyWhileDisabledOrHidden) {
  Panel panel;
  panel.Enable();
  EXPECT_FALSE(panel.Update());
  WindowOf(panel).features = WINFEAT_NOFADE;
  panel.Show(1);
  ForgetRedraw();
  EXPECT_TRUE(panel.Update());
  EXPECT_FALSE(Quillmar.GetOverlayRedraw());  // A shown window asks for nothing.
  panel.Disable();
  EXPECT_FALSE(panel.Update());
  EXPECT_EQ(panel.GetVisibility(), WIN_SHOWN);
  EXPECT_EQ(panel.draws, 0);
}

}  // namespace
}  // namespace qlm::test
