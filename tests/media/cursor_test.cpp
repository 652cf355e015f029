/*
 * Checks the mouse cursor by what stands on the screen, by return values and by the log. The first
 * tests take one rule each, on small pictures whose pixels are written as letters. CursorTrace
 * then plays one random game twice: the first run records the bare scenes, the second draws with a
 * cursor, and each rendered frame has to equal the recorded scene with the cursor's shape laid on
 * top. What matters throughout is that the cursor saves the pixels it covers and puts back the
 * right ones.
 */
#include <functional>
#include <random>

#include "media/surface.h"
#include "support/media_test.h"

namespace qlm::test {
namespace {

// Sets the mouse and the cursor's last position to the same point, so that no distance is left for
// the cursor to glide over and the next Draw puts it exactly there.
void MoveMouse(int x, int y) {
  Quillmar.mousex = x;
  Quillmar.mousey = y;
  ICursor->SetLastPosition(x, y);
}

class Cursor : public MediaTest {
 protected:
  // Init needs an open screen, which the base class has provided by the time this body runs.
  Cursor() { ICursor->Init(); }

  // Four different letters, so that a look at the screen tells which part of the cursor is
  // visible.
  const SurfacePtr arrow = Paint({"RG", "BW"}, 24);
};

// Init hides the system's pointer and DeleteAll brings it back. After DeleteAll the cursor counts
// as not initialized, so Create and Load refuse. The restarted engine has no screen yet, which is
// what makes the last Init fail.
TEST_F(Cursor, NeedsInitWhichNeedsAScreen) {
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  ICursor->DeleteAll();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  EXPECT_EQ(ICursor->Create(nullptr, 9), -1);
  EXPECT_EQ(ICursor->Load("a.dpf", "b", 9), -1);
  EXPECT_EQ(TakeLog(),
            " . [ICursor->Create(0x0,9)] Error: ICursor was not initialized.\n"
            " . [ICursor->Load('a.dpf','b',9)] Error: ICursor was not initialized.\n");
  Quillmar.Quit();
  Start();
  ICursor->Init();
  EXPECT_EQ(TakeLog(), " . [ICursor->Init()] Error: Quillmar.screen was not initialized.\n");
}

TEST_F(Cursor, Has32Slots) {
  for (int slot = 0; slot < 32; ++slot) EXPECT_EQ(ICursor->Create(arrow.get(), 7), slot);
  // The slots were asked for with hotspot 7, yet the log shows 4: a mode out of range falls back
  // to the centre.
  EXPECT_THAT(TakeLog(), EndsWith(",4)] Info: cursor created.\n"));
  EXPECT_EQ(ICursor->Create(arrow.get(), 0), -1);
  // Ids out of range and the second delete of slot 5 are ignored without a message, as is the
  // Create that found no free slot: the log holds a single line for all of these calls.
  for (const int id : {-1, 32, 5, 5}) ICursor->Delete(static_cast<signed char>(id));
  EXPECT_EQ(TakeLog(), " . [ICursor->Delete(5)] Info: cursor deleted.\n");
  EXPECT_EQ(ICursor->Create(arrow.get(), 0), 5);
}

TEST_F(Cursor, PutsItsHotspotOnTheMouse) {
  // A picture of 3x3 pixels with the mouse at (9, 9). Mode 1 puts the right edge at the mouse (9 -
  // 3 = 6), 2 the lower edge, 3 both, and 4 the middle (9 - 3 / 2 = 8). A negative mode leaves the
  // upper left corner there.
  const std::pair<signed char, SDL_Rect> cases[] = {{-3, {9, 9, 3, 3}},
                                                    {1, {6, 9, 3, 3}},
                                                    {2, {9, 6, 3, 3}},
                                                    {3, {6, 6, 3, 3}},
                                                    {4, {8, 8, 3, 3}}};
  const Rows rows = {"RGB", "WYC", "BGR"};
  MoveMouse(9, 9);
  for (const auto& [mode, place] : cases) {
    ICursor->Select(ICursor->Create(Paint(rows, 24).get(), mode));
    // From the second round on, this shows that selecting another cursor takes the drawn one off
    // the screen and draws nothing yet.
    EXPECT_THAT(Corner(12, 12), ::testing::Each("............"));
    ICursor->Draw();
    EXPECT_EQ(Look(Quillmar.screen, place), rows);
  }
}

TEST_F(Cursor, ALoadedPictureWithoutAKeyIsKeyedOnItsFirstPixel) {
  const std::pair<SurfacePtr, std::string> cases[] = {{Paint({"RGR"}, 8), "YGY"},
                                                      {Keyed(Paint({"RGR"}, 16), 'G'), "RYR"},
                                                      {Paint({"R R"}, kRgba), "RYR"}};
  Clear('Y');
  for (const auto& [picture, row] : cases) {
    // Two of the cases expect the same row, so the pitch is added to keep the block names apart.
    Add(row + std::to_string(picture->pitch), "IMG", demo::EncodeImage(*picture));
    ICursor->Select(ICursor->Load(kPath, (row + std::to_string(picture->pitch)).c_str(), 0));
    ICursor->Draw();
    EXPECT_THAT(Corner(3, 1), ElementsAre(row));
  }
  EXPECT_THAT(TakeLog(), Not(HasSubstr("alpha per pixel")));
  EXPECT_EQ(ICursor->Load(kPath, "missing", 0), -1);
}

TEST_F(Cursor, TheFrameLoopGlidesItAfterTheMouse) {
  ICursor->Select(ICursor->Create(arrow.get(), 0));
  ITimeSystem->Init(0);
  ITimeSystem->SetRate(0, 10);
  // Moves the clock on, runs the logic frames that have become due, and returns the column in
  // which the cursor's red pixel stands.
  const auto pass = [](Uint32 milliseconds) {
    ticks += milliseconds;
    ITimeSystem->Update();
    while (Quillmar.Update() == 0) continue;
    return Look(Quillmar.screen, {0, 24, 64, 1})[0].find('R');
  };
  EXPECT_EQ(pass(200), 32);  // Where Init put it.
  for (int step = 0; step < 100; ++step) ASSERT_EQ(pass(1), 32);
  SDL_WarpMouse(52, 24);
  // A logic frame takes 100 ms. The one due at 100 ms sees the mouse 20 pixels further on, and 25
  // ms later the cursor has gone a quarter of the way: 32 + 5 = 37. After 50 ms more it is at
  // three quarters, 47, and in the next logic frame it arrives.
  EXPECT_EQ(pass(125), 37);
  EXPECT_EQ(pass(50), 47);
  EXPECT_EQ(pass(50), 52);
}

TEST_F(Cursor, KeepsTheMouseOnTheScreen) {
  ICursor->Select(ICursor->Create(arrow.get(), 0));
  MoveMouse(-5, 99);
  ICursor->Draw();
  // Draw writes the corrected position back. The lower limit is the screen's height, 48, and not
  // its last row, 47.
  EXPECT_THAT((std::array{Quillmar.mousex, Quillmar.mousey}), ElementsAre(0, 48));
}

TEST_F(Cursor, GivesWayOnlyToWhatTouchesIt) {
  MoveMouse(5, 5);
  EXPECT_EQ(ICursor->RestoreBackground(nullptr), 0);
  ICursor->Select(ICursor->Create(arrow.get(), 0));
  // The cursor covers columns and rows 5 and 6. An area that starts at 7, or that ends before 5,
  // only borders on it and must leave it standing.
  const std::pair<SDL_Rect, int> cases[] = {{{6, 6, 9, 9}, 1}, {{7, 6, 9, 9}, 0},
                                            {{6, 7, 9, 9}, 0}, {{0, 0, 6, 6}, 1},
                                            {{0, 0, 5, 6}, 0}, {{0, 0, 6, 5}, 0}};
  for (const auto& [area, restored] : cases) {
    ICursor->Draw();
    EXPECT_EQ(ICursor->RestoreBackground(&area), restored);
    EXPECT_THAT(Look(Quillmar.screen, {5, 5, 2, 1}), ElementsAre(restored ? ".." : "RG"));
  }
}

TEST_F(Cursor, ComesBackOverARepaintedOrNewScreen) {
  ICursor->Select(ICursor->Create(arrow.get(), 0));
  // Three ways in which the pixels saved under the cursor go stale: a repaint that is announced, a
  // new screen, and repaints while automatic restoring is off.
  const std::function<void()> repaints[] = {
      [] { Clear('Y'), ICursor->Invalidate(); },
      [this] { OpenScreen(16), Clear('Y'); },
      [] {
        ICursor->AutoRestore(0), Clear('Y'), ICursor->Draw(), Clear('Y'), ICursor->AutoRestore(1);
      },
  };
  for (const auto& repaint : repaints) {
    Clear('.');
    ICursor->Invalidate();
    MoveMouse(0, 0);
    ICursor->Draw();
    repaint();
    ICursor->Draw();
    EXPECT_THAT(Corner(3, 1), ElementsAre("RGY"));
    // Moving away uncovers the first pixel. It has to be the new Y; a dot would come from pixels
    // saved before the repaint.
    MoveMouse(1, 0);
    ICursor->Draw();
    EXPECT_THAT(Corner(3, 1), ElementsAre("YRG"));
  }
}

TEST_F(Cursor, GivesWayToNoTextButTheGlyphsOverIt) {
  Quillmar_CFont font;
  ASSERT_EQ(font.Create(FontPicture(24).get()), 96);
  ICursor->Select(ICursor->Create(arrow.get(), 0));
  const int space = font.GetStringWidth(" ");
  const int glyph = font.GetStringWidth("a");
  MoveMouse(20, 1);
  const SDL_Rect spot = {20, 1, 2, 2};
  // The last text has six spaces between its letters and starts so that the cursor begins after
  // the third. The text's area covers the cursor, but neither letter touches it.
  const std::pair<const char*, int> texts[] = {
      {"", 21}, {"  ", 21}, {"a      a", 20 - glyph - 3 * space}};
  for (const auto& [text, x] : texts) {
    ICursor->Invalidate();
    ICursor->Draw();
    // What the game then paints under the cursor stays until the cursor gives way.
    SDL_FillRect(Quillmar.screen, const_cast<SDL_Rect*>(&spot), Color(*Quillmar.screen, 'C'));
    font.PutString(Quillmar.screen, x, 0, text);
    EXPECT_EQ(Look(Quillmar.screen, spot), Rows(2, "CC")) << '"' << text << '"';
  }
}

/// Plays the same random game twice, without and with a cursor.
class CursorTrace : public EveryScreenTest {
 protected:
  static constexpr int kSteps = 1500;

  CursorTrace() {
    Add("a", "TILE2", demo::EncodeTile(*Noise(9, 7, 24)));
    Add("a", "SPR2", demo::EncodeSprite(*Noise(11, 8, kRgba), {11, 8, {{demo::kLoop, {0}}}}));
    Add("a", "FONT2", demo::EncodeFont(*FontPicture(24)));
  }

  /// Draws at random, calling `after_step` in between.
  void DrawScenes(const std::function<void(std::size_t)>& after_step) {
    Quillmar_CTile tile;
    Quillmar_CSprite sprite;
    Quillmar_CFont font;
    ASSERT_TRUE(tile.Load(handle, "a", "TILE") && sprite.Load(handle, "a", "SPR2") &&
                font.Load(handle, "a"));
    const SurfacePtr patch = Noise(8, 8, 32);
    SDL_BlitSurface(Noise(64, 48, 32).get(), nullptr, Quillmar.screen, nullptr);

    // Seeded the same on each call, so both runs draw the same scenes. A callback that needs
    // chance must bring its own generator, or the runs drift apart.
    std::mt19937 random;
    SDL_Rect at{};  // Without a size, as games pass it.
    const std::function<void()> draws[] = {
        [&] { tile.SetPosition(at.x, at.y), tile.Draw(); },
        [&] { tile.SetPosition(at.x, at.y), tile.Draw(patch.get()); },
        [&] { sprite.SetPosition(at.x, at.y), sprite.Draw(); },
        [&] { font.PutStringCursor(Quillmar.screen, at.x, at.y, "ab ba", 2, nullptr, 1); },
        [&] { IPrimitives->Rectangle(Quillmar.screen, at.x, at.y, at.x + 9, at.y + 5, 77); },
        [&] { Quillmar.BlitWithCursor(patch.get(), nullptr, Quillmar.screen, &at); },
        [&] { IPrimitives->HLine(Quillmar.screen, at.x, at.x + 20, at.y, 99); },
        [&] { IPrimitives->PutPixel(Quillmar.screen, at.x, at.y, 55, 1); },
        [&] {
          at.w = at.h = 9, Quillmar.BlitWithCursor(Quillmar.screen, &at, Quillmar.screen, nullptr);
        },
        [&] { at.w = at.h = 8, IScreenFX->FlipUpDown(Quillmar.screen, &at, patch.get(), nullptr); },
        [&] { IScreenFX->Rotate(patch.get(), nullptr, 0, 30, Quillmar.screen, &at); },
    };
    for (std::size_t step = 0; step < kSteps; ++step) {
      // Columns from -10 to 63 and rows from -10 to 47, so that drawings also cross the screen's
      // edges. The size goes back to 0 here, because some of the draws set it.
      at = {static_cast<Sint16>(random() % 74 - 10), static_cast<Sint16>(random() % 58 - 10), 0, 0};
      const SDL_Rect clip = {5, 5, 40, 30};
      SDL_SetClipRect(Quillmar.screen, random() % 5 == 0 ? &clip : nullptr);
      draws[random() % std::size(draws)]();
      // The clip has to be gone before the callback runs, since the cursor is drawn there and
      // would be cut off too.
      SDL_SetClipRect(Quillmar.screen, nullptr);
      after_step(step);
    }
  }
};

ON_EVERY_SCREEN(CursorTrace);

TEST_P(CursorTrace, TheScreenIsAlwaysTheScenePlusTheCursor) {
  std::vector<SurfacePtr> scenes;
  DrawScenes([&](std::size_t) { scenes.push_back(CopySurface(*Quillmar.screen, 0)); });

  // Only now, after the first run, so that no cursor gets into the recorded scenes.
  ICursor->Init();
  const SurfacePtr shapes[] = {SurfacePtr(SDL_DisplayFormatAlpha(Noise(21, 17, kRgba).get())),
                               SurfacePtr(SDL_DisplayFormat(Noise(12, 20, 24).get()))};
  shapes[0]->format->alpha = 255;
  for (const SurfacePtr& shape : shapes) ICursor->Create(shape.get(), 4);

  std::mt19937 random(2);
  SDL_Surface* shown = nullptr;
  DrawScenes([&](std::size_t step) {
    const auto id = static_cast<signed char>(random() % 2);
    SDL_Surface* shape = shapes[id].get();
    if (random() % 2 == 0)
      MoveMouse(static_cast<int>(random() % 65), static_cast<int>(random() % 49));
    if (random() % 5 == 0) ICursor->Select(id), shown = shape;
    if (random() % 20 == 0) {
      // Deleting the selected cursor deselects it, and a new one in the same slot is not selected
      // by itself. Nothing is shown until the next Select.
      ICursor->Delete(id);
      ICursor->Create(shape, 4);
      if (shown == shape) shown = nullptr;
    }
    if (random() % 3 == 0 || HasFailure()) return;  // Not every logic frame is rendered.

    ICursor->Draw();
    if (shown) {
      // Mode 4 centres the shape, with halves rounded down: 21 pixels wide with the mouse at 30,
      // it starts at 30 - 10 = 20.
      SDL_Rect place = {static_cast<Sint16>(Quillmar.mousex - shown->w / 2),
                        static_cast<Sint16>(Quillmar.mousey - shown->h / 2), 0, 0};
      SDL_BlitSurface(shown, nullptr, scenes[step].get(), &place);
    }
    EXPECT_TRUE(PixelBytes(*Quillmar.screen) == PixelBytes(*scenes[step])) << "step " << step;
  });
}

}  // namespace
}  // namespace qlm::test
