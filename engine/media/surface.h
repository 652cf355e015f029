#pragma once

// Small things to do with SDL's surfaces.

#include <Quillmar/VideoLayer.h>

#include <cstddef>
#include <optional>

#include "core/handles.h"
#include "core/video/pixel_format.h"

namespace qlm {

inline std::size_t PixelMemorySize(const SDL_Surface& surface) {
  return static_cast<std::size_t>(surface.h) * surface.pitch;
}

/// Locks a surface, if it is one that needs it. A failure is logged.
bool LockPixels(SDL_Surface& surface);
void UnlockPixels(SDL_Surface& surface);

/// The same for as long as it lives. False when the pixels cannot be reached.
class SurfaceLock {
 public:
  explicit SurfaceLock(SDL_Surface& surface) : surface_(surface), locked_(LockPixels(surface)) {}
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;
  ~SurfaceLock() {
    if (locked_) UnlockPixels(surface_);
  }

  explicit operator bool() const { return locked_; }

 private:
  SDL_Surface& surface_;
  bool locked_;
};

/// A blank software surface with the depth, masks and palette (colours and count) of `format`; or
/// null.
SurfacePtr CreateSurface(int width, int height, const SDL_PixelFormat& format);

/// A surface just like `surface`, with `flags`; or null.
SurfacePtr CopySurface(SDL_Surface& surface, Uint32 flags);

/// Whether the surface is drawn by its alpha channel, rather than by one alpha and a colour key.
inline bool HasPerPixelAlpha(const SDL_Surface& surface) {
  return surface.flags & SDL_SRCALPHA && surface.format->alpha == SDL_ALPHA_OPAQUE;
}

/// Blends with `alpha`; for 255, not at all.
void SetSurfaceAlpha(SDL_Surface& surface, Uint8 alpha);

/// kNoColorKey, or a key beyond the palette, leaves the surface with none and marked so.
void SetSurfaceKey(SDL_Surface& surface, Uint32 key);

std::optional<Uint32> SurfaceKey(const SDL_Surface& surface);

/// The pixel value that has, in the format `to`, the colour of `pixel` in the format `from`.
Uint32 MapColor(Uint32 pixel, const SDL_PixelFormat& from, const SDL_PixelFormat& to);

}  // namespace qlm
