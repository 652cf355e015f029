#pragma once

#include "core/handles.h"

namespace qlm {

/// A piece of the screen, kept in the screen's own format so that it goes back exactly as it was.
class ScreenPatch {
 public:
  /// Makes room for pieces of this size, after which Save allocates nothing.
  bool Reserve(int width, int height);

  /// Takes `area`, which may lie partly off the screen.
  void Save(const SDL_Rect& area);

  /// Puts it back, if it is valid.
  void Restore();

  void Forget() { saved_ = false; }

  /// Whether it holds a piece of the present screen.
  bool IsValid() const;

  const SDL_Rect& area() const { return area_; }

 private:
  void FollowPalette();

  SurfacePtr pixels_;
  SDL_Rect area_{};
  bool saved_ = false;
  unsigned screens_gone_ = 0;
};

}  // namespace qlm
