#pragma once

#include <Quillmar/ICursor.h>
#include <Quillmar/Main.h>

namespace qlm {

/// Keeps the software cursor out of an area (null: the whole screen) while something is drawn.
class CursorGuard {
 public:
  /// Keeps the cursor out of nothing until Extend.
  CursorGuard() : restored_(false) {}

  explicit CursorGuard(const SDL_Rect* area)
      : restored_(ICursor && ICursor->RestoreBackground(area)) {}

  /// For an area of `surface`, which concerns the cursor only if that is the screen.
  CursorGuard(const SDL_Surface* surface, const SDL_Rect& area) : restored_(false) {
    if (surface && surface == Quillmar.screen && !surface->locked) Extend(area);
  }

  CursorGuard(const CursorGuard&) = delete;
  CursorGuard& operator=(const CursorGuard&) = delete;
  ~CursorGuard() {
    if (restored_) ICursor->SaveBackground();
  }

  /// Keeps it out of a further area.
  void Extend(const SDL_Rect& area) {
    restored_ = restored_ || (ICursor && ICursor->RestoreBackground(&area));
  }

 private:
  bool restored_;
};

}  // namespace qlm
