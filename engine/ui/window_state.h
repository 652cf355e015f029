#pragma once

#include <Quillmar/CFont.h>
#include <Quillmar/SimpleWin.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "core/handles.h"
#include "core/internals.h"

namespace qlm {

/// The smallest window that Enable accepts, and the size of a new one.
constexpr Uint16 kMinWindowWidth = 150;
constexpr Uint16 kMinWindowHeight = 100;

/// Pixels between a window's edges and its text.
constexpr int kTextMargin = 5;

/// The newest lines that a window keeps.
constexpr std::size_t kMaxWindowLines = 10'000;

struct WindowState {
  std::deque<std::string> lines;  ///< Oldest first.
  SDL_Rect rect{.x = 0, .y = 0, .w = kMinWindowWidth, .h = kMinWindowHeight};
  Uint8 visibility = WIN_HIDDEN;
  Uint32 color = 0;       ///< A pixel value of the screen.
  SurfacePtr background;  ///< In the display format, with the applied alpha.
  Uint8 alpha = 128;
  std::unique_ptr<Quillmar_CFont> font;
  bool enabled = false;
  std::string title;
  std::optional<Uint32> fade_start;  ///< While a fade runs, from its first step on.
  Uint32 features = 0;               ///< WINFEAT_ bits.
  std::shared_ptr<const void> life = std::make_shared<char>();  ///< Only for WindowWatch.

  /// Appends a line, forgetting the oldest beyond kMaxWindowLines.
  void AddLine(std::string line);
};

/// A list walked from its end, such as a window's lines newest first.
template <class List>
struct Backwards {
  List& list;
  auto begin() const { return list.rbegin(); }
  auto end() const { return list.rend(); }
};

template <class List>
Backwards<List> NewestFirst(List& list) {
  return {list};
}

inline WindowState& WindowOf(cSimpleWin& window) { return Internals::Of(window); }

/// Tells whether a window is still there after a call into the game's code, such as a console
/// command, which may have deleted it by stopping the engine or setting a new video mode.
class WindowWatch {
 public:
  explicit WindowWatch(const cSimpleWin& window) : life_(Internals::Of(window).life) {}
  bool Gone() const { return life_.expired(); }

 private:
  std::weak_ptr<const void> life_;
};

/// Gives a new window the background `r`, `g`, `b`, which a disabled window would refuse.
void PaintNewBackground(cSimpleWin& window, Uint8 r, Uint8 g, Uint8 b);

/// Draws the window's background where the window is.
void DrawBackground(const WindowState& window);

/// The width of "M" in the window's font, the measure of its text; 0 without a font.
int LetterWidth(const WindowState& window);

}  // namespace qlm
