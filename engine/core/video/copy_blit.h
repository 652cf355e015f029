#pragma once

// Blits that only move bytes. SDL's own blitters cannot be replaced from outside, so the engine
// recognises these blits first and does them itself. They are small and run for every blit, so
// they are inline.

#include <Quillmar/Cpu.h>

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/video/pixel_format.h"
#include "core/video/rect.h"

namespace qlm {
// What the copy is made of.
namespace copy_blit {

inline bool IsPlainMemory(const SDL_Surface* surface) {
  return surface && !surface->locked && !(surface->flags & (SDL_HWSURFACE | SDL_RLEACCEL));
}

/// A blit along one axis.
struct Extent {
  int from;
  int to;
  int length;

  void Skip(int count) {
    if (count <= 0) return;
    from += count;
    to += count;
    length -= count;
  }

  void Clip(int source_length, int clip_start, int clip_length) {
    Skip(-from);
    Skip(clip_start - to);
    length = std::min({length, source_length - from, clip_start + clip_length - to});
  }
};

struct Rows {
  std::byte* first;
  std::size_t pitch;

  Rows(const SDL_Surface& surface, const SDL_Rect& area)
      : first(PixelAddress(surface, area.x, area.y)), pitch(surface.pitch) {}

  std::byte* operator[](std::size_t row) const { return first + row * pitch; }
};

inline void BlitCopy(Rows from, Rows to, std::size_t row_size, std::size_t rows) {
  const auto copy = OptMemCopy;
  if (from.pitch == row_size && to.pitch == row_size) {
    copy(to.first, from.first, row_size * rows);
    return;
  }
  for (std::size_t row = 0; row < rows; ++row) copy(to[row], from[row], row_size);
}

inline void BlitCopyOverlap(Rows from, Rows to, std::size_t row_size, std::size_t rows) {
  if (to.first < from.first) {
    BlitCopy(from, to, row_size, rows);
    return;
  }
  // The tuned routines only work upwards, which here would overwrite what is yet to be read.
  for (std::size_t row = rows; row-- > 0;) std::memmove(to[row], from[row], row_size);
}

}  // namespace copy_blit

struct BlitAreas {
  SDL_Rect from;
  SDL_Rect to;
};

/// Whether a blit from `source` to `target` is a copy between two like buffers in plain memory.
/// Surfaces in video memory, run-length encoded, locked or null are left to SDL.
inline bool IsPlainCopy(const SDL_Surface* source, const SDL_Surface* target) {
  if (!copy_blit::IsPlainMemory(source) || !IsOpaque(*source) ||
      !copy_blit::IsPlainMemory(target)) {
    return false;
  }
  const SDL_PixelFormat& from = *source->format;
  const SDL_PixelFormat& to = *target->format;
  return from.BitsPerPixel >= 8 && SameLayout(from, to) && SameColors(from.palette, to.palette);
}

/// Cuts a blit to `source` and to `clip` as SDL_UpperBlit does; `from` and `to` may be null.
/// Both areas are empty when nothing is left.
inline BlitAreas ClipBlit(const SDL_Surface& source, const SDL_Rect* from, const SDL_Rect& clip,
                          const SDL_Rect* to) {
  copy_blit::Extent x{from ? from->x : 0, to ? to->x : 0, from ? from->w : source.w};
  copy_blit::Extent y{from ? from->y : 0, to ? to->y : 0, from ? from->h : source.h};
  x.Clip(source.w, clip.x, clip.w);
  y.Clip(source.h, clip.y, clip.h);
  if (x.length <= 0 || y.length <= 0) x.length = y.length = 0;
  return {MakeRect(x.from, y.from, x.length, y.length), MakeRect(x.to, y.to, x.length, y.length)};
}

/// Copies the area `from` to the corner of `to`, unclipped. The surfaces may be the same one.
inline void CopyArea(const SDL_Surface& source, const SDL_Rect& from, SDL_Surface& target,
                     const SDL_Rect& to) {
  if (from.w == 0 || from.h == 0) return;
  const std::size_t row_size = std::size_t{from.w} * source.format->BytesPerPixel;
  if (&source == &target) {
    copy_blit::BlitCopyOverlap({source, from}, {target, to}, row_size, from.h);
  } else {
    copy_blit::BlitCopy({source, from}, {target, to}, row_size, from.h);
  }
}

}  // namespace qlm
