#pragma once

#include <array>
#include <optional>

#include "media/picture.h"
#include "media/screen_patch.h"

namespace qlm {

/// The point of a cursor's picture that lies on the mouse position.
enum class Hotspot { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kCentre };

struct CursorShape {
  Picture picture;
  Hotspot hotspot;
};

/// The software cursor on the screen: where it stands, and what it covers.
class Cursor {
 public:
  /// Starts on the present screen.
  void Start();

  /// Shows `shape`, which must live until another is shown; null for none.
  void Show(const CursorShape* shape);
  const CursorShape* shape() const { return shape_; }

  void SetAutoRestore(bool on) { auto_restore_ = on; }
  void SetLastPosition(int x, int y);

  bool RestoreBackground(const SDL_Rect* area);
  void SaveBackground();
  void Draw();

 private:
  bool KeepsBackground() const;

  /// Keeps the mouse on the screen and gives the cursor's place for it.
  SDL_Rect UpdatePosition() const;

  const CursorShape* shape_ = nullptr;
  bool auto_restore_ = false;
  int max_x_ = 0;
  int max_y_ = 0;
  int last_x_ = 0;
  int last_y_ = 0;

  SDL_Rect place_{};
  ScreenPatch background_;
  bool on_screen_ = false;  ///< Drawn over `background_`, and not disturbed since.
};

struct CursorState {
  bool started = false;
  std::array<std::optional<CursorShape>, 32> slots;
  Cursor cursor;
};

}  // namespace qlm
