#pragma once

#include <array>

#include "support/media_test.h"
#include "ui/console_state.h"
#include "ui/debug_window.h"
#include "ui/window_state.h"

namespace qlm::test {

/// A 32-bit screen of `width` x `height` with the engine's own console and debug window, and a
/// keyboard that the test holds keys of.
class OverlayTest : public MediaTest {
 protected:
  explicit OverlayTest(Uint16 width = 640, Uint16 height = 480) : MediaTest(0) {
    Quillmar.config.resolutionx = width;
    Quillmar.config.resolutiony = height;
    Quillmar.config.colordepth = 32;
    EXPECT_EQ(Quillmar.SetVideoMode(), 1);
    TakeLog();
    Internals::Of(Quillmar).keys = keys_.data();
  }

  static cConsole& Console() { return *Quillmar.GetConsole(); }
  static cDebugWO& DebugWindow() { return *Quillmar.GetDebugWindow(); }

  /// Holds the key down, or lets it go.
  void Hold(int key, bool down = true) { keys_.at(static_cast<std::size_t>(key)) = down; }

 private:
  std::array<Uint8, SDLK_LAST> keys_{};
};

}  // namespace qlm::test
