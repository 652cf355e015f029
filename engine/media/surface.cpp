/*
 * Wraps SDL's surface calls so that locking, palettes, alpha and colour keys follow one set of
 * rules. Failures come back as false or null, and only a failed lock is logged here. A surface
 * without a colour key is marked with kNoColorKey as well as by its flag, and the flag is what
 * SurfaceKey goes by.
 */
#include "media/surface.h"

#include <algorithm>

#include "core/log.h"
#include "media/blocks/stored_picture.h"

namespace qlm {

bool LockPixels(SDL_Surface& surface) {
  if (!SDL_MUSTLOCK((&surface)) || SDL_LockSurface(&surface) == 0) return true;
  ILogSystem.Msg(kLogError, " . [IPrimitives->Lock()] Error: %s\n", SDL_GetError());
  return false;
}

void UnlockPixels(SDL_Surface& surface) {
  if (SDL_MUSTLOCK((&surface))) SDL_UnlockSurface(&surface);
}

SurfacePtr CreateSurface(int width, int height, const SDL_PixelFormat& format) {
  if (!FitsInSurface(width, height)) return nullptr;
  SurfacePtr surface(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, format.BitsPerPixel,
                                          format.Rmask, format.Gmask, format.Bmask, format.Amask));
  if (surface && format.palette) {
    SDL_Palette& palette = *surface->format->palette;
    // The count shrinks to that of `format` but never exceeds what SDL allocated: in an 8-bit
    // surface, 16 colours give 16, and 300 would give 256.
    palette.ncolors = std::clamp(format.palette->ncolors, 0, palette.ncolors);
    SDL_SetColors(surface.get(), format.palette->colors, 0, palette.ncolors);
  }
  return surface;
}

SurfacePtr CopySurface(SDL_Surface& surface, Uint32 flags) {
  // SDL's conversion does not always carry these over.
  const Uint32 key = surface.format->colorkey;
  const Uint8 alpha = surface.format->alpha;
  SurfacePtr copy(SDL_ConvertSurface(&surface, surface.format, flags));
  if (copy) {
    copy->format->colorkey = key;
    copy->format->alpha = alpha;
  }
  return copy;
}

void SetSurfaceAlpha(SDL_Surface& surface, Uint8 alpha) {
  SDL_SetAlpha(&surface, alpha == SDL_ALPHA_OPAQUE ? 0 : SDL_SRCALPHA, alpha);
}

void SetSurfaceKey(SDL_Surface& surface, Uint32 key) {
  // No pixel can have such a key, but SDL would look up its colour.
  const SDL_Palette* palette = surface.format->palette;
  // Indices start at 0, so with 16 colours key 15 is valid and key 16 is not.
  const bool beyond_palette = palette && key >= static_cast<Uint32>(palette->ncolors);
  if (key != kNoColorKey && !beyond_palette) {
    SDL_SetColorKey(&surface, SDL_SRCCOLORKEY, key);
    return;
  }
  SDL_SetColorKey(&surface, 0, 0);
  // Written after the call, because SDL_SetColorKey stores a key of its own.
  surface.format->colorkey = kNoColorKey;
}

std::optional<Uint32> SurfaceKey(const SDL_Surface& surface) {
  if (!(surface.flags & SDL_SRCCOLORKEY)) return std::nullopt;
  return surface.format->colorkey;
}

// Goes through RGB, so alpha in `pixel` is lost; for a palette, SDL picks the nearest colour.
Uint32 MapColor(Uint32 pixel, const SDL_PixelFormat& from, const SDL_PixelFormat& to) {
  SDL_Color color{};
  SDL_GetRGB(pixel, &from, &color.r, &color.g, &color.b);
  return SDL_MapRGB(&to, color.r, color.g, color.b);
}

}  // namespace qlm
