#pragma once

#include "core/internals.h"
#include "core/main_state.h"
#include "support/package_test.h"
#include "support/pictures.h"

namespace qlm::test {

/// Has the screen claim to lie in video memory, while SDL makes surfaces as it did.
class PretendVideoMemory : public DriverOverride {
 public:
  PretendVideoMemory() {
    Quillmar.screen->flags |= SDL_HWSURFACE;
    display_format = [](SDL_Surface* surface) {
      return SDL_ConvertSurface(surface, Quillmar.screen->format, surface->flags);
    };
  }
  ~PretendVideoMemory() { Quillmar.screen->flags &= ~Uint32{SDL_HWSURFACE}; }
  PretendVideoMemory(const PretendVideoMemory&) = delete;
  PretendVideoMemory& operator=(const PretendVideoMemory&) = delete;
};

/// A black 32-bit screen of 64x48, and an empty package that is open.
class MediaTest : public PackageTest {
 protected:
  explicit MediaTest(int depth = 32) {
    OpenScreen(depth);
    handle = IStuffDPF->Create(kPath);
  }

  void OpenScreen(int depth) {
    Quillmar.config.resolutionx = 64;
    Quillmar.config.resolutiony = 48;
    Quillmar.config.colordepth = static_cast<Uint8>(depth);
    EXPECT_EQ(Quillmar.SetVideoMode(), 1);
    Clear('.');
    TakeLog();
  }

  static void Clear(char letter) {
    SDL_FillRect(Quillmar.screen, nullptr, Color(*Quillmar.screen, letter));
  }

  /// The screen's top-left corner.
  static Rows Corner(Uint16 width, Uint16 height) {
    return Look(Quillmar.screen, {0, 0, width, height});
  }

  /// Lets the engine's logic stand `thousandths` of the way to its next frame.
  static void SetFraction(int thousandths) {
    FramePacer& pacer = Internals::Of(Quillmar).pacer = {};
    pacer.TakeLogicFrame(static_cast<Uint32>(thousandths), 1);
  }
};

/// The same on a screen of each depth.
class EveryScreenTest : public MediaTest, public ::testing::WithParamInterface<int> {
 protected:
  EveryScreenTest() : MediaTest(GetParam()) {}
};

#define ON_EVERY_SCREEN(suite)                                         \
  INSTANTIATE_TEST_SUITE_P(Depth, suite, ::testing::Values(8, 16, 32), \
                           ::testing::PrintToStringParamName())

}  // namespace qlm::test
