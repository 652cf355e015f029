// Blits, fills and points on the OpenGL screen, through the blit state, and reads from the screen.

#include <array>
#include <cstring>
#include <sstream>
#include <string>

#include "core/video/rect.h"
#include "media/gl/gl_test.h"
#include "media/surface.h"

namespace qlm::test {
namespace {

using ::testing::FieldsAre;
using Channels = std::array<int, 3>;

class GlBlit : public GlTest {
 protected:
  // The blit state is shared by all blits and outlives a test, so it is reset on both sides. The
  // destructor also covers a test that stops early at a failed assertion.
  GlBlit() { qlmGL_ResetBlitState(); }
  ~GlBlit() override { qlmGL_ResetBlitState(); }

  // The result is a new surface in the format of the screen; the given picture keeps its own
  // owner.
  static SurfacePtr InVideoMemory(const SurfacePtr& picture) {
    return SurfacePtr(SDL_DisplayFormat(picture.get()));
  }

  static int Blit(SDL_Surface* picture, int x, int y, SDL_Rect* drawn = nullptr) {
    // SDL ignores the size in the target rectangle but writes the drawn area back into it, and
    // that is what the caller gets in `drawn`.
    SDL_Rect place = MakeRect(x, y, 0, 0);
    const int result = SDL_BlitSurface(picture, nullptr, Quillmar.screen, &place);
    if (drawn) *drawn = place;
    return result;
  }

  /// Black, whatever the blit state.
  static void ClearScreen() {
    // A fill of the screen goes through tint and alpha as well, so they are set aside for it. The
    // caller's state is back afterwards, and a test may therefore clear the screen at any point.
    qlmGL_SaveBlitState();
    qlmGL_ResetBlitState();
    SDL_FillRect(Quillmar.screen, nullptr, 0);
    qlmGL_RestoreBlitState();
  }

  static Channels ChannelsAt(int x, int y) {
    const Uint32 pixel = FramePixel(x, y);
    Uint8 bytes[4];
    // Copying the bytes keeps red, green and blue in memory order, whatever the byte order of the
    // machine.
    std::memcpy(bytes, &pixel, sizeof bytes);
    return {bytes[0], bytes[1], bytes[2]};
  }

  /// The pixels of the screen's corner that differ from those of `picture`'s area `from`.
  static std::string Mismatches(SDL_Surface& picture, const SDL_Rect& from) {
    std::ostringstream found;
    // The lock must end before the caller's next blit, which would otherwise fail. Colours are
    // compared as RGB because the two surfaces can have different pixel formats.
    SDL_LockSurface(Quillmar.screen);
    for (int y = 0; y < from.h; ++y) {
      for (int x = 0; x < from.w; ++x) {
        Uint8 want[3];
        Uint8 got[3];
        SDL_GetRGB(ReadPixel(picture, from.x + x, from.y + y), picture.format, &want[0], &want[1],
                   &want[2]);
        SDL_GetRGB(ReadPixel(*Quillmar.screen, x, y), Quillmar.screen->format, &got[0], &got[1],
                   &got[2]);
        if (std::memcmp(want, got, sizeof want) != 0) found << " (" << x << ", " << y << ")";
      }
    }
    SDL_UnlockSurface(Quillmar.screen);
    return found.str();
  }
};

bool Near(const Channels& got, const Channels& want) {
  for (std::size_t i = 0; i < got.size(); ++i) {
    // One step either way allows for rounding: 255 * 128 / 255 * 128 / 255 is 64.25, and the table
    // says 64.
    if (got[i] < want[i] - 1 || got[i] > want[i] + 1) return false;
  }
  return true;
}

TEST_F(GlBlit, AlphaAndTintMultiplyAllThatIsDrawnOnTheScreen) {
  enum Kind { kBlit, kKeyedBlit, kAlphaChannelBlit, kFill, kPoint };
  // Over black, each channel comes out as 255 times the picture's alpha, the state's alpha and the
  // tint, each divided by 255. In the fourth case, alpha 128 with tint 128, 255, 0 gives 64, 128,
  // 0. Fills and points have no picture, so their picture_alpha is not used.
  const struct {
    Kind kind;
    Uint8 picture_alpha, alpha, red, green, blue;
    Channels drawn;
  } cases[] = {
      {kBlit, 255, 255, 255, 255, 255, {255, 255, 255}},
      {kBlit, 128, 255, 255, 255, 255, {128, 128, 128}},
      {kBlit, 128, 128, 255, 255, 255, {64, 64, 64}},
      {kBlit, 255, 128, 128, 255, 0, {64, 128, 0}},
      {kKeyedBlit, 255, 255, 255, 0, 0, {255, 0, 0}},
      {kKeyedBlit, 128, 255, 255, 255, 255, {128, 128, 128}},
      {kAlphaChannelBlit, 128, 255, 255, 255, 255, {128, 128, 128}},
      {kAlphaChannelBlit, 128, 128, 255, 255, 255, {64, 64, 64}},
      {kFill, 255, 255, 255, 0, 0, {255, 0, 0}},
      {kFill, 255, 128, 255, 255, 255, {128, 128, 128}},
      {kPoint, 255, 255, 0, 255, 0, {0, 255, 0}},
      {kPoint, 255, 128, 128, 128, 128, {64, 64, 64}},
  };
  int index = 0;
  for (const auto& [kind, picture_alpha, alpha, red, green, blue, drawn] : cases) {
    ClearScreen();
    qlmGL_SetBlitAlpha(alpha);
    qlmGL_SetBlitTint(red, green, blue);
    const Uint32 white = Color(*Quillmar.screen, 'W');
    SurfacePtr picture;
    switch (kind) {
      case kBlit:
        picture = Paint({"W"}, 24);
        if (picture_alpha != 255) SDL_SetAlpha(picture.get(), SDL_SRCALPHA, picture_alpha);
        break;
      case kKeyedBlit:
        // The white pixel does not match the blue key, so it must still be drawn, with the key
        // switched on.
        picture = Keyed(Paint({"W"}, 24), 'B');
        if (picture_alpha != 255) SDL_SetAlpha(picture.get(), SDL_SRCALPHA, picture_alpha);
        break;
      case kAlphaChannelBlit:
        picture = Blank(1, 1, kRgba);
        WritePixel(*picture, 0, 0, SDL_MapRGBA(picture->format, 255, 255, 255, picture_alpha));
        SDL_SetAlpha(picture.get(), SDL_SRCALPHA, 255);
        break;
      case kFill: {
        SDL_Rect area = {3, 3, 1, 1};
        SDL_FillRect(Quillmar.screen, &area, white);
        break;
      }
      case kPoint:
        qlmGL_DrawPoint(3, 3, white);
        break;
    }
    if (picture) {
      EXPECT_EQ(Blit(picture.get(), 3, 3), 0);
    }
    const Channels got = ChannelsAt(3, 3);
    EXPECT_TRUE(Near(got, drawn)) << "case " << index << ": " << got[0] << ", " << got[1] << ", "
                                  << got[2];
    ++index;
  }
}

TEST_F(GlBlit, AFillOfAnotherPictureIgnoresTintAndAlpha) {
  const SurfacePtr picture = InVideoMemory(Paint({"BB"}, 24));
  // The texture is made while the picture is still blue. White on the screen at the end shows that
  // the fill reached the texture too, not just the pixels that Look reads.
  ASSERT_EQ(qlmGL_MakeTexture(picture.get()), 1);
  qlmGL_SetBlitTint(255, 0, 0);
  qlmGL_SetBlitAlpha(128);
  EXPECT_EQ(SDL_FillRect(picture.get(), nullptr, Color(*picture, 'W')), 0);
  EXPECT_THAT(Look(picture.get()), ElementsAre("WW"));
  // Without this reset the blit itself would be tinted red and hide the result of the fill.
  qlmGL_ResetBlitState();
  Blit(picture.get(), 0, 0);
  EXPECT_THAT(Screen({0, 0, 3, 1}), ElementsAre("WW."));
}

TEST_F(GlBlit, TurnsMirrorsAndZoomsAboutTheCentre) {
  // The centre (1, 1) is the middle of the 2 by 2 picture, so at (10, 10) everything turns about
  // (11, 11). Positive angles turn clockwise: at 90 degrees the left column, R over B, becomes the
  // top row BR. Doubled, the picture covers 9 to 12 both ways. A scale of 0 draws at natural size.
  const struct {
    float rotation, scale_x, scale_y;
    Rows rows;
  } cases[] = {
      {90, 1, 1, {"......", "......", "..BR..", "..YG..", "......", "......"}},
      {180, 1, 1, {"......", "......", "..YB..", "..GR..", "......", "......"}},
      {0, -1, 1, {"......", "......", "..GR..", "..YB..", "......", "......"}},
      {0, 1, -1, {"......", "......", "..BY..", "..RG..", "......", "......"}},
      {0, 2, 2, {"......", ".RRGG.", ".RRGG.", ".BBYY.", ".BBYY.", "......"}},
      {0, 0, 0, {"......", "......", "..RG..", "..BY..", "......", "......"}},
  };
  const SurfacePtr picture = Paint({"RG", "BY"}, 24);
  for (const auto& [rotation, scale_x, scale_y, rows] : cases) {
    ClearScreen();
    qlmGL_SetBlitCenter(1, 1);
    qlmGL_SetBlitRotation(rotation);
    qlmGL_SetBlitScale(scale_x, scale_y);
    SDL_Rect drawn;
    EXPECT_EQ(Blit(picture.get(), 10, 10, &drawn), 0);
    qlmGL_ResetBlitState();
    // The reported rectangle is that of the untransformed picture, even when the drawing covers 4
    // by 4 pixels.
    EXPECT_THAT(drawn, FieldsAre(10, 10, 2, 2));
    EXPECT_EQ(Screen({8, 8, 6, 6}), rows)
        << rotation << " degrees, " << scale_x << " x " << scale_y;
  }
}

TEST_F(GlBlit, ScreenEffectsDrawOntoTheScreenThroughTheBlitStateAndPutItBack) {
  const SurfacePtr picture = InVideoMemory(Paint({"RG", "BY"}, 24));
  ASSERT_EQ(qlmGL_MakeTexture(picture.get()), 1);
  const SurfacePtr elsewhere = Paint({"..", ".."}, 24);
  enum Effect { kMirror, kZoom, kTurn };
  // Rotate turns counterclockwise, against the direction of the blit state: 90 degrees brings the
  // right column, G over Y, to the top as GY. The zoom grows right and down from (10, 10). A zoom
  // or turn reports the unscaled 2 by 2, while the mirror leaves the size in the rectangle at 0.
  const struct {
    Effect effect;
    double amount;
    Rows rows;
    SDL_Rect reported;
  } cases[] = {
      {kMirror, 0, {"......", "......", "..GR..", "..YB..", "......", "......"}, {10, 10, 0, 0}},
      // Zoomed about the corner, not centred as in software.
      {kZoom, 2, {"......", "......", "..RRGG", "..RRGG", "..BBYY", "..BBYY"}, {10, 10, 2, 2}},
      {kTurn, 90, {"......", "......", "..GY..", "..RB..", "......", "......"}, {10, 10, 2, 2}},
      {kTurn, 180, {"......", "......", "..YB..", "..GR..", "......", "......"}, {10, 10, 2, 2}},
  };
  for (const auto& [effect, amount, rows, reported] : cases) {
    ClearScreen();
    SDL_Rect to = MakeRect(10, 10, 0, 0);
    SDL_Surface* const source = picture.get();
    SDL_Surface* const target = elsewhere.get();
    SDL_Surface* const result =
        effect == kMirror ? IScreenFX->FlipLeftRight(source, nullptr, target, &to)
        : effect == kZoom ? IScreenFX->Zoom(source, nullptr, 0, amount, amount, target, &to)
                          : IScreenFX->Rotate(source, nullptr, 0, amount, target, &to);
    EXPECT_EQ(result, target);
    EXPECT_THAT(to, FieldsAre(reported.x, reported.y, reported.w, reported.h));
    EXPECT_EQ(Screen({8, 8, 6, 6}), rows) << effect << ", " << amount;
    EXPECT_EQ(Blit(source, 30, 10), 0);  // Untransformed again.
    EXPECT_EQ(Screen({30, 10, 2, 2}), Rows({"RG", "BY"}));
  }
  EXPECT_EQ(Look(elsewhere.get()), Rows({"..", ".."}));  // Drawn onto the screen only.
}

TEST_F(GlBlit, TransformedPicturesAtTheEdgesShowTheirOwnPart) {
  // A picture must not be cut to the window before it is transformed. In the first case RGBW lies
  // at x -2 and is mirrored about -2 + 2 = 0, which puts W, B, G, R at -2 to 1. The window shows G
  // and R, although unmirrored it would show B and W.
  const struct {
    Rows picture;
    int x, y;
    float center_x, center_y, scale_x, scale_y;
    SDL_Rect area;
    Rows rows;
  } cases[] = {
      {{"RGBW"}, -2, 0, 2, 0, -1, 1, {0, 0, 3, 1}, {"GR."}},
      {{"RGBW"}, 62, 0, 2, 0, -1, 1, {61, 0, 3, 1}, {".WB"}},
      {{"R", "G", "B", "W"}, 0, -2, 0, 2, 1, -1, {0, 0, 1, 3}, {"G", "R", "."}},
      {{"RG"}, 62, 47, 0, 0, 2, 1, {61, 47, 3, 1}, {".RR"}},
  };
  for (const auto& [rows, x, y, center_x, center_y, scale_x, scale_y, area, seen] : cases) {
    ClearScreen();
    const SurfacePtr picture = Paint(rows, 24);
    qlmGL_SetBlitCenter(center_x, center_y);
    qlmGL_SetBlitScale(scale_x, scale_y);
    SDL_Rect drawn;
    EXPECT_EQ(Blit(picture.get(), x, y, &drawn), 0);
    qlmGL_ResetBlitState();
    EXPECT_THAT(drawn, FieldsAre(x, y, picture->w, picture->h));
    EXPECT_EQ(Screen(area), seen) << x << ", " << y;
  }
}

TEST_F(GlBlit, OnlyAnUntransformedPictureIsCutToTheClipRectangle) {
  const SurfacePtr picture = Paint({"RRRR", "RRRR", "RRRR", "RRRR"}, 24);
  const SDL_Rect clip = {10, 10, 20, 20};
  SDL_SetClipRect(Quillmar.screen, &clip);
  SDL_Rect drawn;
  EXPECT_EQ(Blit(picture.get(), 8, 8, &drawn), 0);
  EXPECT_THAT(drawn, FieldsAre(10, 10, 2, 2));
  // A blit that falls wholly outside the clip still succeeds, with an empty rectangle as its
  // report.
  EXPECT_EQ(Blit(picture.get(), 40, 40, &drawn), 0);
  EXPECT_THAT(drawn, FieldsAre(40, 40, 0, 0));
  // A scale of 0 leaves the size alone but makes the picture count as transformed, so the next
  // blit ignores the clip.
  qlmGL_SetBlitScale(0, 0);
  EXPECT_EQ(Blit(picture.get(), 40, 40, &drawn), 0);
  EXPECT_THAT(drawn, FieldsAre(40, 40, 4, 4));

  qlmGL_ResetBlitState();
  SDL_SetClipRect(Quillmar.screen, nullptr);
  EXPECT_THAT(Screen({8, 8, 4, 4}), ElementsAre("....", "....", "..RR", "..RR"));
  EXPECT_THAT(Screen({39, 39, 6, 6}),
              ElementsAre("......", ".RRRR.", ".RRRR.", ".RRRR.", ".RRRR.", "......"));
}

TEST_F(GlBlit, LinearFilteringBeginsWithTheNextTextureBound) {
  const SurfacePtr first = InVideoMemory(Paint({"RG"}, 24));
  const SurfacePtr second = InVideoMemory(Paint({"BY"}, 24));
  // The order matters: `first` is made last, so its texture is still bound when the filter
  // changes. Its first zoom binds nothing new and stays sharp. Drawing `second` binds another
  // texture and blends, as does going back to `first`. After the filter is switched off, `second`
  // is bound afresh and is sharp again.
  ASSERT_EQ(qlmGL_MakeTexture(second.get()), 1);
  ASSERT_EQ(qlmGL_MakeTexture(first.get()), 1);  // Bound last.
  const auto zoomed = [](SDL_Surface* picture, int y) {
    qlmGL_SetBlitScale(8, 1);
    Blit(picture, 0, y);
    qlmGL_SetBlitScale(1, 1);
  };
  qlmGL_SetFilter(1);
  zoomed(first.get(), 0);
  zoomed(second.get(), 1);
  zoomed(first.get(), 2);
  qlmGL_SetFilter(0);
  zoomed(second.get(), 3);
  const Rows rows = Screen({0, 0, 16, 4});
  EXPECT_EQ(rows[0], "RRRRRRRRGGGGGGGG");
  EXPECT_THAT(rows[1], HasSubstr("?"));
  EXPECT_THAT(rows[2], HasSubstr("?"));
  EXPECT_EQ(rows[3], "BBBBBBBBYYYYYYYY");

  // Without a video device there is nothing to filter.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // This request must not be remembered for the next screen, where the zoomed picture has to come
  // out sharp.
  qlmGL_SetFilter(1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  OpenScreen(64, 48);
  zoomed(Paint({"RG"}, 24).get(), 0);
  EXPECT_THAT(Screen({0, 0, 16, 1}), ElementsAre("RRRRRRRRGGGGGGGG"));
}

TEST_F(GlBlit, APointLandsOnItsOwnPixel) {
  const struct {
    int x, y;
    char letter;
  } points[] = {{0, 0, 'R'}, {63, 0, 'G'}, {0, 47, 'B'}, {63, 47, 'W'}, {20, 30, 'Y'}};
  // Comparing the whole screen also catches a point that lands twice or on a neighbouring pixel.
  // The rows are indexed by y first, then x.
  Rows expected(48, std::string(64, '.'));
  for (const auto& [x, y, letter] : points) {
    qlmGL_DrawPoint(x, y, Color(*Quillmar.screen, letter));
    expected[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = letter;
  }
  EXPECT_EQ(Screen({0, 0, 64, 48}), expected);
}

TEST_F(GlBlit, PixelsPutBetweenALockAndItsUnlockStay) {
  IPrimitives->PutPixel(Quillmar.screen, 1, 1, Color(*Quillmar.screen, 'R'), 0);
  IPrimitives->Lock(Quillmar.screen);
  // Green and blue are put while the lock is held. The unlock must keep both, and must not lose
  // the red pixel put before it.
  IPrimitives->PutPixel(Quillmar.screen, 2, 1, Color(*Quillmar.screen, 'G'), 0);
  IPrimitives->PutPixel(Quillmar.screen, 3, 1, Color(*Quillmar.screen, 'B'), 1);
  IPrimitives->Unlock(Quillmar.screen);
  EXPECT_THAT(Screen({0, 0, 5, 2}), ElementsAre(".....", ".RGB."));
  EXPECT_EQ(IPrimitives->GetPixel(Quillmar.screen, 2, 1, 0), 0x00FF00U);
}

TEST_F(GlBlit, ReadsAScreenPixelFromItsOwnRowAndKeepsTheFourthByte) {
  // OpenGL counts rows from the bottom, so a read that did not turn y round would swap rows 0 and
  // 47, and 1 and 46. Each of these has its own colour, so such a swap shows.
  const struct {
    int y;
    char letter;
    Uint8 bytes[3];
  } rows[] = {{0, 'R', {255, 0, 0}},
              {1, 'G', {0, 255, 0}},
              {46, 'B', {0, 0, 255}},
              {47, 'Y', {255, 255, 0}}};
  for (const auto& [y, letter, bytes] : rows) {
    SDL_Rect row = MakeRect(0, y, 64, 1);
    SDL_FillRect(Quillmar.screen, &row, Color(*Quillmar.screen, letter));
  }
  for (const auto& [y, letter, bytes] : rows) {
    // The read may replace just the first three bytes in memory. On a little-endian machine the
    // fourth is 0xAA, so a red pixel reads back as 0xAA0000FF.
    const Uint32 before = 0xAABBCCDD;
    Uint32 pixel = before;
    qlmGL_ReadPixel(Quillmar.screen, 5, y, &pixel);
    Uint8 expected[4];
    std::memcpy(expected, &before, sizeof expected);
    std::memcpy(expected, bytes, sizeof bytes);
    EXPECT_EQ(std::memcmp(&pixel, expected, sizeof expected), 0)
        << letter << ": " << std::hex << pixel;
  }
}

TEST_F(GlBlit, CopiesFromTheScreenUpright) {
  const SurfacePtr picture = Paint({"RG", "BY"}, 24);
  Blit(picture.get(), 5, 5);
  SDL_Rect from = {5, 5, 2, 2};
  // The target is tried both as a plain surface and in the screen's format, and the rows must come
  // out top first in both.
  for (const bool video_memory : {false, true}) {
    SurfacePtr target = Blank(4, 4, 24);
    if (video_memory) target = InVideoMemory(target);
    SDL_Rect place = {1, 1, 0, 0};
    EXPECT_EQ(SDL_BlitSurface(Quillmar.screen, &from, target.get(), &place), 0);
    EXPECT_THAT(place, FieldsAre(1, 1, 2, 2));
    EXPECT_THAT(Look(target.get()), ElementsAre("....", ".RG.", ".BY.", "....")) << video_memory;
  }

  SDL_Rect place = {20, 20, 0, 0};
  EXPECT_EQ(SDL_BlitSurface(Quillmar.screen, &from, Quillmar.screen, &place), 0);
  EXPECT_THAT(Screen({19, 19, 4, 4}), ElementsAre("....", ".RG.", ".BY.", "...."));

  // The clip rectangle limits where the copy goes, not what it takes.
  Blit(Paint({"CM", "WR"}, 24).get(), 5, 5);
  // The source at (5, 5) lies outside this clip and the target at (30, 30) inside it. The new
  // colours tell this copy from the earlier one.
  const SDL_Rect clip = {30, 30, 20, 10};
  SDL_SetClipRect(Quillmar.screen, &clip);
  place = {30, 30, 0, 0};
  EXPECT_EQ(SDL_BlitSurface(Quillmar.screen, &from, Quillmar.screen, &place), 0);
  SDL_SetClipRect(Quillmar.screen, nullptr);
  EXPECT_THAT(Screen({29, 29, 4, 4}), ElementsAre("....", ".CM.", ".WR.", "...."));
}

TEST_F(GlBlit, TheScreenConvertedOrTransformedOntoItselfShowsWhatIsOnIt) {
  Blit(Paint({"RG", "BY"}, 24).get(), 2, 2);
  const SurfacePtr copy(SDL_DisplayFormat(Quillmar.screen));
  ASSERT_NE(copy, nullptr);
  EXPECT_THAT(Look(copy.get(), {1, 1, 4, 4}), ElementsAre("....", ".RG.", ".BY.", "...."));

  // Unscaled, but cut only by the window, like any transformed picture.
  const SDL_Rect clip = {30, 30, 20, 10};
  SDL_SetClipRect(Quillmar.screen, &clip);
  qlmGL_SetBlitScale(0, 0);
  SDL_Rect from = {2, 2, 2, 2};
  SDL_Rect place = {10, 10, 0, 0};
  EXPECT_EQ(SDL_BlitSurface(Quillmar.screen, &from, Quillmar.screen, &place), 0);
  // The state and the clip are put back before the screen is read.
  qlmGL_ResetBlitState();
  SDL_SetClipRect(Quillmar.screen, nullptr);
  EXPECT_THAT(place, FieldsAre(10, 10, 2, 2));
  EXPECT_THAT(Screen({9, 9, 4, 4}), ElementsAre("....", ".RG.", ".BY.", "...."));
}

TEST_F(GlBlit, RefusesToBlitWithALockedSurface) {
  const SurfacePtr picture = InVideoMemory(Paint({"G"}, 24));
  // Either surface being locked is enough to refuse the blit, in both directions. The unlock at
  // the end of each round keeps the second round from failing because of the first lock.
  for (SDL_Surface* locked : {Quillmar.screen, picture.get()}) {
    ASSERT_EQ(SDL_LockSurface(locked), 0);
    EXPECT_EQ(Blit(picture.get(), 0, 0), -1);
    EXPECT_STREQ(SDL_GetError(), "Surfaces must not be locked during blit");
    EXPECT_EQ(SDL_BlitSurface(Quillmar.screen, nullptr, picture.get(), nullptr), -1);
    SDL_UnlockSurface(locked);
  }
  EXPECT_THAT(Screen({0, 0, 2, 1}), ElementsAre(".."));
  EXPECT_EQ(Blit(picture.get(), 0, 0), 0);
  EXPECT_THAT(Screen({0, 0, 2, 1}), ElementsAre("G."));
}

TEST_F(GlBlit, StripsAndTilesMeetWithoutSeams) {
  // The window is 64 by 48, so a start at 230 takes in column or row 256, and one at 490 takes in
  // 512. Sizes of 257 and 513 leave a last piece one pixel wide or high beyond those lines. Noise
  // makes a shifted, missing or repeated line show up as differing pixels.
  const struct {
    int width, height, x, y;
  } areas[] = {
      {257, 10, 40, 0},     {257, 10, 230, 0},    {10, 257, 0, 30},     {10, 257, 0, 230},
      {640, 100, 230, 60},  {640, 100, 490, 10},  {100, 640, 50, 230},  {100, 640, 10, 490},
      {513, 257, 230, 230}, {513, 257, 490, 220}, {640, 480, 480, 230},
  };
  for (const bool video_memory : {false, true}) {
    for (const auto& [width, height, x, y] : areas) {
      SurfacePtr picture = Noise(width, height, 24);
      if (video_memory) picture = InVideoMemory(picture);
      ClearScreen();
      SDL_Rect from = MakeRect(x, y, 64, 48);
      SDL_Rect place = {0, 0, 0, 0};
      ASSERT_EQ(SDL_BlitSurface(picture.get(), &from, Quillmar.screen, &place), 0);
      // Near the far edge less than the window is drawn: from x 230 of 257 just 27 columns remain.
      // Comparing more would read past the end of the picture.
      from.w = place.w;
      from.h = place.h;
      EXPECT_EQ(Mismatches(*picture, from), "")
          << width << "x" << height << " from " << x << ", " << y << (video_memory ? ", kept" : "");
    }
  }
}

}  // namespace
}  // namespace qlm::test
