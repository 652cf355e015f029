#pragma once

#include <memory>

#include "core/handles.h"

namespace qlm {

/// A finished surface that a tile, sprite, font or cursor keeps for drawing. Where the screen's
/// video memory can be lost, it also keeps the pixels to refill the surface with.
class Picture {
 public:
  explicit Picture(SurfacePtr surface);

  SDL_Surface& surface() const { return *surface_; }

  /// Draws the area `from`, without regard for the cursor.
  void Blit(SDL_Rect from, SDL_Surface& target, SDL_Rect to) const;

  /// The same, keeping the cursor intact. `to` has the size of `from`.
  void Draw(const SDL_Rect& from, SDL_Surface& target, const SDL_Rect& to) const;

  /// Sets the surface's alpha. @return Whether that turned blending on or off.
  bool SetAlpha(Uint8 alpha);

  /// Converts the surface anew, because the renderer took its decisions when it was made, and
  /// warns of the cost under `setter(value)`.
  void Reconvert(const char* setter, int value);

 private:
  void Register();

  SurfacePtr surface_;
  std::unique_ptr<std::byte[]> pixels_;
};

}  // namespace qlm
