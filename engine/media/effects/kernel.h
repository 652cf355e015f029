#pragma once

// What the scaling and the rotating kernels share. Positions are fixed-point numbers with 16 bits
// of fraction.

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "media/surface.h"

namespace qlm {

constexpr int kFractionBits = 16;
constexpr std::int64_t kOne = std::int64_t{1} << kFractionBits;

/// As much of an area of a locked surface as lies left of and above the surface's far edges.
template <class Pixel>
struct View {
  std::byte* origin;
  std::ptrdiff_t pitch;
  int width;
  int height;

  View(const SDL_Surface& surface, const SDL_Rect& area)
      : origin(PixelAddress(surface, area.x, area.y)),
        pitch(surface.pitch),
        width(std::clamp<int>(surface.w - area.x, 0, area.w)),
        height(std::clamp<int>(surface.h - area.y, 0, area.h)) {}

  Pixel* operator[](std::ptrdiff_t y) const { return reinterpret_cast<Pixel*>(origin + y * pitch); }
  std::span<Pixel> Row(std::ptrdiff_t y) const {
    return {(*this)[y], static_cast<std::size_t>(width)};
  }
};

/// One channel, `fraction` of the way from `a` to `b`: a + ((b - a) * fraction >> 16).
///
/// It stays within 16 bits, so that a loop of these compiles to the "multiply high" that every
/// vector unit has. Read as signed, a fraction in the upper half measures the way back from `b`.
inline std::int16_t Blend(std::int16_t a, std::int16_t b, std::int16_t fraction) {
  const auto difference = static_cast<std::int16_t>(b - a);
  const auto part = static_cast<std::int16_t>(difference * fraction >> kFractionBits);
  return static_cast<std::int16_t>((fraction < 0 ? b : a) + part);
}

constexpr std::size_t kChannels = 4;

}  // namespace qlm
