#pragma once

// Blits that only move bytes. SDL's own blitters cannot be replaced from outside, so the engine
// recognises these blits first and does them itself.

#include <SDL.h>

namespace qlm {

/// Whether a blit from `source` to `target` is a copy between two like buffers in plain memory.
/// Surfaces in video memory, run-length encoded, locked or null are left to SDL.
bool IsPlainCopy(const SDL_Surface* source, const SDL_Surface* target);

struct BlitAreas {
  SDL_Rect from;
  SDL_Rect to;
};

/// Cuts a blit to `source` and to `clip` as SDL_UpperBlit does; `from` and `to` may be null.
/// Both areas are empty when nothing is left.
BlitAreas ClipBlit(const SDL_Surface& source, const SDL_Rect* from, const SDL_Rect& clip,
                   const SDL_Rect* to);

/// Copies the area `from` to the corner of `to`, unclipped. The surfaces may be the same one.
void CopyArea(const SDL_Surface& source, const SDL_Rect& from, SDL_Surface& target,
              const SDL_Rect& to);

}  // namespace qlm
