/*
 * Checks the driver name with and without a buffer, then blits a six-pixel picture at (2, 3) and
 * reads it back both as letters and as one framebuffer pixel.
 */
#include "media/gl/gl_test.h"

namespace qlm::test {
namespace {

using GlSmoke = GlTest;

TEST_F(GlSmoke, APictureLandsOnTheScreen) {
  EXPECT_EQ(SDL_VideoDriverName(nullptr, 0), nullptr);
  char name[16];
  EXPECT_STREQ(SDL_VideoDriverName(name, sizeof name), "qlmGL");
  const SurfacePtr picture = Paint({"RGB", "YMC"}, 24);
  SDL_Rect place{2, 3, 0, 0};
  ASSERT_EQ(SDL_BlitSurface(picture.get(), nullptr, Quillmar.screen, &place), 0);
  EXPECT_THAT(Screen({1, 2, 5, 4}), ElementsAre(".....", ".RGB.", ".YMC.", "....."));
  EXPECT_EQ(FramePixel(2, 3), 0x0000FFU);
}

}  // namespace
}  // namespace qlm::test
