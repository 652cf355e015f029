#include "core/video/palette_detour.h"

#include <memory>

#include "core/video/pixel_format.h"

namespace qlm {

bool BlitNeedsDetour(const SDL_Surface* source, const SDL_Surface* target) {
  if (!source || !target || target->format->BitsPerPixel != 8 || source->locked) return false;
  const int depth = source->format->BitsPerPixel;
  return (depth == 32 && IsOpaque(*source)) || (depth == 8 && Blends(*source));
}

bool ConversionNeedsDetour(const SDL_Surface* source, const SDL_PixelFormat* format) {
  return source && format && source->format->BitsPerPixel == 32 && format->BitsPerPixel == 8;
}

SDL_Surface* Via24Bits(SDL_Surface& source, const SDL_Rect& area) {
  using Owned = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
  if (SDL_LockSurface(&source) < 0) return nullptr;
  const Owned lock(&source, SDL_UnlockSurface);

  const SDL_PixelFormat& format = *source.format;
  const Owned part(SDL_CreateRGBSurfaceFrom(PixelAddress(source, area.x, area.y), area.w, area.h,
                                            format.BitsPerPixel, source.pitch, format.Rmask,
                                            format.Gmask, format.Bmask, format.Amask),
                   SDL_FreeSurface);
  const Owned model(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 24, 0, 0, 0, 0), SDL_FreeSurface);
  if (!part || !model) return nullptr;

  if (format.palette) SDL_SetColors(part.get(), format.palette->colors, 0, format.palette->ncolors);
  SDL_SetColorKey(part.get(), source.flags & SDL_SRCCOLORKEY, format.colorkey);
  SDL_SetAlpha(part.get(), source.flags & SDL_SRCALPHA, format.alpha);
  return SDL_ConvertSurface(part.get(), model->format,
                            source.flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA));
}

}  // namespace qlm
