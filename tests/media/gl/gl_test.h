#pragma once

// The OpenGL renderer on a real window, on an X server with OpenGL.

#include <Quillmar/OpenGL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "media/surface.h"
#include "support/loaded_libraries.h"
#include "support/media_test.h"

namespace qlm::test {

/// Where blending rounds differently, the two renderers may differ by this much in a channel.
/// Today's SDL blends per-pixel alpha a level further from OpenGL than SDL 1.2 does.
constexpr int kBlendingTolerance = 3;

/// A screen's pixels, row by row, each as 0xRRGGBB.
using Shot = std::vector<Uint32>;

/// The largest difference between two pixels of a shot in any one channel.
inline int ColourDistance(Uint32 first, Uint32 second) {
  int distance = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    distance = std::max(distance, std::abs(static_cast<int>(first >> shift & 0xFF) -
                                           static_cast<int>(second >> shift & 0xFF)));
  }
  return distance;
}

/// All of `screen`'s pixels, read through a lock.
inline Shot ReadShot(SDL_Surface& screen) {
  Shot shot;
  EXPECT_EQ(SDL_LockSurface(&screen), 0);
  for (int y = 0; y < screen.h; ++y) {
    for (int x = 0; x < screen.w; ++x) {
      Uint8 red = 0;
      Uint8 green = 0;
      Uint8 blue = 0;
      SDL_GetRGB(ReadPixel(screen, x, y), screen.format, &red, &green, &blue);
      shot.push_back(Uint32{red} << 16 | Uint32{green} << 8 | blue);
    }
  }
  SDL_UnlockSurface(&screen);
  return shot;
}

/// A black OpenGL screen of 64x48 and an empty, open package.
class GlTest : public PackageTest {
 protected:
  explicit GlTest(Uint8 accel = ACCEL_HARDSPEED) : PackageTest(false) {
    OpenScreen(64, 48, accel);
    KeepLibrariesLoaded();
    handle = IStuffDPF->Create(kPath);
  }

  void OpenScreen(Uint16 width, Uint16 height, Uint8 accel = ACCEL_HARDSPEED) {
    Quillmar.config.renderer = RENDER_OPENGL;
    Quillmar.config.accel = accel;
    Quillmar.config.resolutionx = width;
    Quillmar.config.resolutiony = height;
    ASSERT_EQ(Quillmar.SetVideoMode(), 1) << TakeLog();
    TakeLog();
  }

  /// The screen's letters, read back from the frame buffer by a lock.
  static Rows Screen(const SDL_Rect& area) {
    EXPECT_EQ(SDL_LockSurface(Quillmar.screen), 0);
    Rows rows = Look(Quillmar.screen, area);
    SDL_UnlockSurface(Quillmar.screen);
    return rows;
  }

  /// What the frame buffer holds at (x, y): bytes R, G, B.
  static Uint32 FramePixel(int x, int y) {
    Uint32 pixel = 0;
    qlmGL_ReadPixel(Quillmar.screen, x, y, &pixel);
    return pixel;
  }
};

}  // namespace qlm::test
