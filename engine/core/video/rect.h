#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace qlm {

/// A value that an SDL_Rect cannot hold becomes the nearest that it can, so that what lies far off
/// the screen does not wrap round onto it.
inline SDL_Rect MakeRect(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  const auto position = [](std::int64_t value) {
    return static_cast<Sint16>(std::clamp<std::int64_t>(value, INT16_MIN, INT16_MAX));
  };
  const auto length = [](std::int64_t value) {
    return static_cast<Uint16>(std::clamp<std::int64_t>(value, 0, UINT16_MAX));
  };
  return {position(x), position(y), length(w), length(h)};
}

inline SDL_Rect WholeOf(const SDL_Surface& surface) { return MakeRect(0, 0, surface.w, surface.h); }

inline bool Contains(const SDL_Rect& area, int x, int y) {
  return x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
}

/// The area that two share; empty where they do not meet.
inline SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
  const int left = std::max<int>(a.x, b.x);
  const int top = std::max<int>(a.y, b.y);
  const int right = std::min(a.x + a.w, b.x + b.w);
  const int bottom = std::min(a.y + a.h, b.y + b.h);
  if (right <= left || bottom <= top) return {};
  return MakeRect(left, top, right - left, bottom - top);
}

inline bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace qlm
