/*
 * Runs the flips, zooms and turns of IScreenFX on small painted pictures and compares the results
 * as rows of letters, one letter to a pixel. A result made without a target is a new surface; the
 * fixture's helpers take it over and free it, so it must not be used after them. One helper shows
 * it over a yellow screen, where see-through pixels read as Y, and the other gives its size as
 * text.
 */
#include <climits>
#include <cmath>
#include <cstring>

#include "support/media_test.h"

namespace qlm::test {
namespace {

class ScreenFx : public MediaTest {
 protected:
  /// How a result, which this frees, looks over yellow.
  static Rows OverYellow(SDL_Surface* result) {
    const SurfacePtr owned(result);
    if (!result) return {};
    Clear('Y');
    SDL_BlitSurface(result, nullptr, Quillmar.screen, nullptr);
    return Corner(static_cast<Uint16>(result->w), static_cast<Uint16>(result->h));
  }

  /// "WxH" of a result, which this frees.
  static std::string SizeOf(SDL_Surface* result) {
    const SurfacePtr owned(result);
    return result ? std::to_string(result->w) + "x" + std::to_string(result->h) : "none";
  }
};

TEST_F(ScreenFx, MirrorsAndScalesAnyDepthWithItsTransparency) {
  for (const int depth : {8, 16, 24, 32, kRgba}) {
    SCOPED_TRACE(depth);
    // The area starts at (1, 1) and is cut to the picture, leaving 3 by 2 pixels, so no C of the
    // first row and column may show up. The see-through pixel comes from the alpha channel at
    // kRgba and from the colour key at the other depths.
    const SurfacePtr picture = depth == kRgba ? Paint({"CCCC", "CRG ", "CBW."}, depth)
                                              : Keyed(Paint({"CCCC", "CRGM", "CBW."}, depth));
    SDL_Surface* source = picture.get();
    const SDL_Rect area = {1, 1, 9, 9};
    EXPECT_THAT(OverYellow(IScreenFX->FlipLeftRight(source, &area, nullptr, nullptr)),
                ElementsAre("YGR", ".WB"));
    EXPECT_THAT(OverYellow(IScreenFX->FlipUpDown(source, &area, nullptr, nullptr)),
                ElementsAre("BW.", "RGY"));
    // A negative size or factor mirrors: -6 by 2 doubles the width of each pixel and reverses the
    // row.
    EXPECT_THAT(OverYellow(IScreenFX->ZoomToSize(source, &area, 0, -6, 2, nullptr, nullptr)),
                ElementsAre("YYGGRR", "..WWBB"));
    EXPECT_THAT(OverYellow(IScreenFX->Zoom(source, &area, 0, 1, -2, nullptr, nullptr)),
                ElementsAre("BW.", "BW.", "RGY", "RGY"));
  }
}

TEST_F(ScreenFx, TurnsCounterClockwiseWithTransparentCornersAndKey) {
  for (const int depth : {8, 16, 24, 32, kRgba}) {
    // A quarter turn brings the right column, B over W, to the top as the row BW. The result is
    // one pixel larger each way than the turned 2 by 3 picture, and that spare row and column are
    // see-through.
    const SurfacePtr picture =
        depth == kRgba ? Paint({"RGB", ". W"}, depth) : Keyed(Paint({"RGB", ".CW"}, depth), 'C');
    EXPECT_THAT(OverYellow(IScreenFX->Rotate(picture.get(), nullptr, 0, 90, nullptr, nullptr)),
                ElementsAre("YYY", "BWY", "GYY", "R.Y"))
        << depth;
  }
  for (const auto& [depth, key] : {std::pair(8, 255U), std::pair(24, 0x00FF00FFU)}) {
    const SurfacePtr turned(
        IScreenFX->Rotate(Noise(9, 9, depth).get(), nullptr, 1, 45, nullptr, nullptr));
    EXPECT_EQ(turned->flags, SDL_SRCCOLORKEY);
    EXPECT_EQ(turned->format->colorkey, key);
    EXPECT_EQ(IPrimitives->GetPixel(turned.get(), 0, 0, 1), key);
  }
}

TEST_F(ScreenFx, AnEightBitResultHasThePicturesColoursAndTheirCount) {
  const SurfacePtr picture = Paint({"RG", "BW"}, 8);
  SDL_Palette& palette = *picture->format->palette;
  // A result that kept the usual 256 entries of a new palette would fail the count check below.
  palette.ncolors = 8;
  SDL_Surface* source = picture.get();
  for (SDL_Surface* result : {IScreenFX->FlipLeftRight(source, nullptr, nullptr, nullptr),
                              IScreenFX->FlipUpDown(source, nullptr, nullptr, nullptr),
                              IScreenFX->ZoomToSize(source, nullptr, 0, 3, 3, nullptr, nullptr),
                              IScreenFX->Rotate(source, nullptr, 0, 30, nullptr, nullptr)}) {
    const SurfacePtr owned(result);
    ASSERT_NE(result, nullptr);
    const SDL_Palette& made = *result->format->palette;
    ASSERT_EQ(made.ncolors, 8);
    EXPECT_EQ(std::memcmp(made.colors, palette.colors, 8 * sizeof(SDL_Color)), 0);
  }
}

TEST_F(ScreenFx, ATranslucentPictureStaysTranslucent) {
  for (const int depth : {8, 16, 24, 32}) {
    const SurfacePtr picture = Paint({"RRR", "RRR", "RRR"}, depth);
    SDL_SetAlpha(picture.get(), SDL_SRCALPHA, 128);
    for (SDL_Surface* result :
         {IScreenFX->FlipUpDown(picture.get(), nullptr, nullptr, nullptr),
          IScreenFX->Zoom(picture.get(), nullptr, 1, 2, 2, nullptr, nullptr),
          IScreenFX->Rotate(picture.get(), nullptr, 0, 30, nullptr, nullptr)}) {
      OverYellow(result);
      // Red at alpha 128 over yellow leaves red at 255 and lowers green to 255 * 127 / 255 = 127.
      const Uint32 orange = IPrimitives->GetPixel(Quillmar.screen, 2, 2, 1);
      EXPECT_NEAR(orange >> 16 & 0xFF, 255, 6) << depth;
      EXPECT_NEAR(orange >> 8 & 0xFF, 127, 6) << depth;
    }
  }
}

TEST_F(ScreenFx, DrawsCentredOnWhereTheAreaWouldLie) {
  const SurfacePtr picture = Paint({"RG"}, 32);
  // The size given here has no effect. Doubled, the 2 by 1 picture is 4 wide and moves left by (4
  // - 2) / 2 = 1, so it covers x 1 to 4 instead of starting at 2.
  SDL_Rect to = {2, 1, 50, 50};
  EXPECT_EQ(IScreenFX->Zoom(picture.get(), nullptr, 0, 2, 2, Quillmar.screen, &to),
            Quillmar.screen);
  EXPECT_EQ(IScreenFX->FlipLeftRight(picture.get(), nullptr, Quillmar.screen, nullptr),
            Quillmar.screen);
  EXPECT_THAT(Corner(6, 4), ElementsAre("GR....", ".RRGG.", ".RRGG.", "......"));
}

TEST_F(ScreenFx, SizesItsResultsOrGivesNone) {
  const SurfacePtr picture = Noise(100, 50, 16);
  SDL_Surface* source = picture.get();
  const auto flipped = [&](SDL_Rect area) {
    return SizeOf(IScreenFX->FlipUpDown(source, &area, nullptr, nullptr));
  };
  // A negative corner moves to 0 without shrinking the area, while the far edges cut it: 100 - 90
  // = 10 by 50 - 45 = 5.
  EXPECT_EQ(flipped({-10, -5, 50, 20}), "50x20");
  EXPECT_EQ(flipped({90, 45, 50, 20}), "10x5");
  EXPECT_EQ(flipped({100, 0, 50, 20}), "none");
  EXPECT_EQ(IScreenFX->FlipUpDown(source, nullptr, source, nullptr), nullptr);
  EXPECT_EQ(IScreenFX->FlipUpDown(nullptr, nullptr, source, nullptr), nullptr);

  // Sizes lose their fraction but stay at least 1: 100 * 0.019 = 1.9 and 50 * 0.019 = 0.95 both
  // give 1. An angle of 0.0009 counts as no turn and adds no spare pixel, unlike 0.001. At 45
  // degrees each side needs (100 + 50) * 0.7071 = 106.07, so 107.
  const struct {
    double angle, zoom;
    std::string size;
  } cases[] = {
      {0, 0.019, "1x1"},      {0, 0, "1x1"},       {0.0009, -2, "200x100"}, {0.001, 1, "101x51"},
      {90, 1, "51x101"},      {180, 1, "101x51"},  {45, 1, "107x107"},      {30, -2, "1x1"},
      {0, NAN, "none"},       {30, NAN, "none"},   {NAN, 1, "none"},        {HUGE_VAL, 1, "none"},
      {0, -HUGE_VAL, "none"}, {30, 1e300, "none"}, {0, 164, "none"},        {30, 200, "none"},
  };
  for (const auto& [angle, zoom, size] : cases) {
    EXPECT_EQ(SizeOf(IScreenFX->RotoZoom(source, nullptr, 1, angle, zoom, nullptr, nullptr)), size)
        << angle << " degrees, times " << zoom;
  }
  for (const auto& [width, height] : {std::pair(INT_MIN, 1), {1, 65536}, {16000, 65000}}) {
    EXPECT_EQ(IScreenFX->ZoomToSize(source, nullptr, 0, width, height, Quillmar.screen, nullptr),
              nullptr);
  }
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(ScreenFx, BringsItsOwnPrimitivesWhenThereAreNone) {
  Quillmar.Quit();
  TakeLog();
  {
    // The object makes IPrimitives when there is none and then deletes it too, so the pointer is
    // null again after this block.
    const Quillmar_IScreenFX effects;
    EXPECT_NE(IPrimitives, nullptr);
  }
  EXPECT_EQ(IPrimitives, nullptr);
  EXPECT_EQ(TakeLog(),
            " . [IPrimitives] Interfaz created.\n . [IScreenFX] Interfaz created.\n"
            " . [IPrimitives] Interfaz deleted.\n . [IScreenFX] Interfaz deleted.\n");
}

}  // namespace
}  // namespace qlm::test
