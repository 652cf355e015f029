/*
 * Checks the drawing primitives on small surfaces, mostly by comparing the whole picture
 * afterwards, so that a stray pixel shows as well as a missing one. The coordinates run past the
 * edges, up to the limits of int, because SDL 1.2 keeps rectangles in 16 bits and a narrowed value
 * could land back inside. The last test replaces the driver's lock to see which surfaces get
 * locked.
 */
#include <climits>
#include <string>
#include <vector>

#include "support/media_test.h"

namespace qlm::test {
namespace {

using Primitives = MediaTest;

TEST_F(Primitives, LinesAndBoxesIncludeTheirEndsHoweverFarOff) {
  const SurfacePtr surface = Blank(6, 5, 16);
  // The length of this line does not fit an int, so the ends have to be clipped before they are
  // subtracted.
  EXPECT_EQ(IPrimitives->HLine(surface.get(), INT_MIN, INT_MAX, 0, Color(*surface, 'R')), 0);
  // Both ends are 2, and as ends are included this sets one pixel.
  EXPECT_EQ(IPrimitives->VLine(surface.get(), 5, 2, 2, Color(*surface, 'G')), 0);
  IPrimitives->Rectangle(surface.get(), 1, 1, 3, 4, Color(*surface, 'W'));
  // Cut to 16 bits, these ends would be 0 and 4 and paint row 3 blue.
  IPrimitives->HLine(surface.get(), 65536, 65540, 3, Color(*surface, 'B'));
  EXPECT_THAT(Look(surface.get()), ElementsAre("RRRRRR", ".WWW..", ".W.W.G", ".W.W..", ".WWW.."));
  EXPECT_EQ(IPrimitives->HLine(nullptr, 0, 1, 0, 0), -1);
}

TEST_F(Primitives, APixelOfAnyDepthIsTheOneThatSdlFills) {
  for (const int depth : {8, 16, 24, 32}) {
    // Both surfaces need the same noise, since the comparison covers the neighbouring pixels too.
    const SurfacePtr ours = Noise(3, 2, depth);
    const SurfacePtr sdls = Noise(3, 2, depth);
    const Uint32 color = SDL_MapRGB(ours->format, 200, 100, 50) + 1;
    SDL_Rect pixel = {1, 1, 1, 1};
    SDL_FillRect(sdls.get(), &pixel, color);
    IPrimitives->PutPixel(ours.get(), 1, 1, color, 1);
    EXPECT_EQ(PixelBytes(*ours), PixelBytes(*sdls)) << depth;
    EXPECT_EQ(IPrimitives->GetPixel(sdls.get(), 1, 1, 0), color);
  }
}

TEST_F(Primitives, PixelsAreWrittenInsideTheClipAndReadInsideTheSurface) {
  const SurfacePtr surface = Paint({"RRRR", "RRRR", "RRRR"}, 32);
  const SDL_Rect clip = {1, 1, 2, 1};
  SDL_SetClipRect(surface.get(), &clip);
  for (int y = -1; y <= 3; ++y) {
    for (int x = -1; x <= 4; ++x) {
      IPrimitives->PutPixel(surface.get(), x, y, Color(*surface, 'G'), 1);
      const bool inside = x >= 0 && x < 4 && y >= 0 && y < 3;
      // Zero means outside here. That works because neither red nor green maps to 0.
      EXPECT_EQ(IPrimitives->GetPixel(surface.get(), x, y, 1) != 0, inside);
    }
  }
  EXPECT_THAT(Look(surface.get()), ElementsAre("RRRR", "RGGR", "RRRR"));
  // 65536 would become column 0 if it were cut to 16 bits.
  EXPECT_EQ(IPrimitives->GetPixel(surface.get(), 65536, 0, 1), 0);
  EXPECT_EQ(IPrimitives->GetPixel(nullptr, 0, 0, 1), 0);
}

TEST_F(Primitives, APixelOutsideTheSurfaceIsNotWrittenWhateverItsClip) {
  // A surface of 3x2 in larger memory, with a clip rectangle that a game set by hand over it all.
  constexpr std::size_t kPitch = 8;
  // The 3x2 surface starts two rows down and two columns in, so that a pixel written outside it
  // still lands in this buffer and shows up as '#'. SDL does not own the memory, which must
  // outlive the surface.
  std::vector<Uint8> memory(kPitch * 6, 0);
  const SurfacePtr surface(SDL_CreateRGBSurfaceFrom(memory.data() + 2 * kPitch + 2, 3, 2, 8,
                                                    static_cast<int>(kPitch), 0, 0, 0, 0));
  ASSERT_NE(surface, nullptr);
  // Set directly, because SDL_SetClipRect would cut the rectangle down to the surface.
  surface->clip_rect = {-2, -2, 7, 6};
  for (int y = -2; y <= 3; ++y) {
    for (int x = -2; x <= 4; ++x) IPrimitives->PutPixel(surface.get(), x, y, 1, 0);
  }
  Rows written;
  for (std::size_t row = 0; row < memory.size() / kPitch; ++row) {
    std::string& line = written.emplace_back();
    for (std::size_t column = 0; column < kPitch; ++column) {
      line += memory[row * kPitch + column] ? '#' : '.';
    }
  }
  EXPECT_THAT(written,
              ElementsAre("........", "........", "..###...", "..###...", "........", "........"));
}

TEST_F(Primitives, LocksOnlyWhatNeedsItAndLogsAFailure) {
  const SurfacePtr surface = Keyed(Paint({"RM"}, 32));
  SDL_SetColorKey(surface.get(), SDL_SRCCOLORKEY | SDL_RLEACCEL, Color(*surface, 'M'));
  SDL_BlitSurface(surface.get(), nullptr, Quillmar.screen, nullptr);  // Encodes it.
  EXPECT_EQ(IPrimitives->GetPixel(surface.get(), 0, 0, 1), Color(*surface, 'R'));
  // Reading the pixel must leave no lock behind.
  EXPECT_EQ(surface->locked, 0);

  DriverOverride driver;
  driver.lock = [](SDL_Surface*) { return SDL_SetError("Busy"), -1; };
  // The lock now fails whenever it is called, so the single line in the log below shows that the
  // screen was not locked.
  IPrimitives->Lock(Quillmar.screen);
  surface->flags |= SDL_ASYNCBLIT;  // Today's SDL encodes no runs, but this too has to be locked.
  IPrimitives->Lock(surface.get());
  EXPECT_EQ(TakeLog(), " . [IPrimitives->Lock()] Error: Busy\n");
}

}  // namespace
}  // namespace qlm::test
