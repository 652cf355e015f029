#pragma once

// SDL 1.2.15 has two holes in its blits onto 8 bits: the one from 32 bits never gets past its first
// pixel, and there is none that blends from 8. A copy of 24 bits leads round both. Today's SDL
// blends even the keyed pixels of a translucent blit onto 8 bits; so that blend is made in 24 bits.

#include <SDL.h>

namespace qlm {

/// Whether a blit between these, which may be null, would fall into one of them.
bool BlitNeedsDetour(const SDL_Surface* source, const SDL_Surface* target);

/// Whether a conversion would.
bool ConversionNeedsDetour(const SDL_Surface* source, const SDL_PixelFormat* format);

/// An area inside `source` as a new surface of 24 bits with those of its key and alpha that are
/// `kept`; or null.
SDL_Surface* Via24Bits(SDL_Surface& source, const SDL_Rect& area,
                       Uint32 kept = SDL_SRCCOLORKEY | SDL_SRCALPHA);

/// SDL_LowerBlit of a blit that needs the detour, between areas that lie inside their surfaces.
int BlitVia24Bits(SDL_Surface& source, const SDL_Rect& from, SDL_Surface& target, SDL_Rect to);

}  // namespace qlm
