#pragma once

// Questions about surfaces and their formats.

#include <SDL.h>

#include <bit>
#include <cstddef>
#include <cstring>

namespace qlm {

inline std::byte* PixelAddress(const SDL_Surface& surface, std::ptrdiff_t x, std::ptrdiff_t y) {
  return static_cast<std::byte*>(surface.pixels) + y * surface.pitch +
         x * surface.format->BytesPerPixel;
}

/// The bytes of `value` that a pixel of `size` bytes has.
inline std::byte* LowBytes(Uint32& value, std::size_t size) {
  const std::size_t skipped = std::endian::native == std::endian::big ? sizeof value - size : 0;
  return reinterpret_cast<std::byte*>(&value) + skipped;
}

/// For a pixel inside a locked surface of at least 8 bits.
inline Uint32 ReadPixel(const SDL_Surface& surface, int x, int y) {
  const std::size_t size = surface.format->BytesPerPixel;
  Uint32 value = 0;
  std::memcpy(LowBytes(value, size), PixelAddress(surface, x, y), size);
  return value;
}

inline void WritePixel(SDL_Surface& surface, int x, int y, Uint32 value) {
  const std::size_t size = surface.format->BytesPerPixel;
  std::memcpy(PixelAddress(surface, x, y), LowBytes(value, size), size);
}

/// Whether a blit mixes the surface with what lies under it.
inline bool Blends(const SDL_Surface& surface) {
  const SDL_PixelFormat& format = *surface.format;
  return surface.flags & SDL_SRCALPHA && (format.alpha != SDL_ALPHA_OPAQUE || format.Amask != 0);
}

inline bool IsOpaque(const SDL_Surface& surface) {
  return !Blends(surface) && !(surface.flags & SDL_SRCCOLORKEY);
}

/// Whether two formats have the same bytes per pixel and the same masks.
inline bool SameLayout(const SDL_PixelFormat& a, const SDL_PixelFormat& b) {
  return a.BytesPerPixel == b.BytesPerPixel && a.Rmask == b.Rmask && a.Gmask == b.Gmask &&
         a.Bmask == b.Bmask && a.Amask == b.Amask;
}

/// Whether two palettes, which may be null, are equal.
inline bool SameColors(const SDL_Palette* a, const SDL_Palette* b) {
  if (!a || !b) return a == b;
  const std::size_t size = static_cast<std::size_t>(a->ncolors) * sizeof(SDL_Color);
  return a->ncolors == b->ncolors && std::memcmp(a->colors, b->colors, size) == 0;
}

}  // namespace qlm
