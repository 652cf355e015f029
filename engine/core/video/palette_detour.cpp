/*
 * Leads blits and conversions onto 8 bits through a copy of 24 bits. Callers first ask one of the
 * two tests, then clip, because the address of the area's first pixel is worked out without a
 * bounds check. An opaque or keyed copy is drawn straight onto the target, while a translucent one
 * is first blended over a copy of the target's own pixels.
 */
#include "core/video/palette_detour.h"

#include <memory>

#include "core/video/pixel_format.h"

namespace qlm {

bool BlitNeedsDetour(const SDL_Surface* source, const SDL_Surface* target) {
  // A locked source is left to SDL's own blit, which refuses it.
  if (!source || !target || target->format->BitsPerPixel != 8 || source->locked) return false;
  const int depth = source->format->BitsPerPixel;
  return (depth == 32 && IsOpaque(*source)) || (depth == 8 && Blends(*source));
}

bool ConversionNeedsDetour(const SDL_Surface* source, const SDL_PixelFormat* format) {
  return source && format && source->format->BitsPerPixel == 32 && format->BitsPerPixel == 8;
}

namespace {

using Owned = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

}  // namespace

SDL_Surface* Via24Bits(SDL_Surface& source, const SDL_Rect& area, Uint32 kept) {
  if (SDL_LockSurface(&source) < 0) return nullptr;
  // Borrows the owner type to unlock the source on every return, not to free it. Declared before
  // `part`, it is destroyed after it, so the pixels stay locked while `part` points into them.
  const Owned lock(&source, SDL_UnlockSurface);

  const SDL_PixelFormat& format = *source.format;
  // Shares the source's pixels instead of copying them. With a pitch of 400 and 4 bytes per pixel,
  // an area at (10, 2) starts at byte 2 * 400 + 10 * 4 = 840, and the unchanged pitch leads from
  // row to row.
  const Owned part(SDL_CreateRGBSurfaceFrom(PixelAddress(source, area.x, area.y), area.w, area.h,
                                            format.BitsPerPixel, source.pitch, format.Rmask,
                                            format.Gmask, format.Bmask, format.Amask),
                   SDL_FreeSurface);
  // A single pixel, made only to lend its format to the conversion.
  const Owned model(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 24, 0, 0, 0, 0), SDL_FreeSurface);
  if (!part || !model) return nullptr;

  const Uint32 flags = source.flags & kept;
  if (format.palette) SDL_SetColors(part.get(), format.palette->colors, 0, format.palette->ncolors);
  // The new surface has no key or alpha yet. Where `flags` lacks the bit, the call passes 0 and
  // leaves that feature off.
  SDL_SetColorKey(part.get(), flags & SDL_SRCCOLORKEY, format.colorkey);
  SDL_SetAlpha(part.get(), flags & SDL_SRCALPHA, format.alpha);
  return SDL_ConvertSurface(part.get(), model->format, flags);
}

int BlitVia24Bits(SDL_Surface& source, const SDL_Rect& from, SDL_Surface& target, SDL_Rect to) {
  const Owned copy(Via24Bits(source, from), SDL_FreeSurface);
  if (!copy) return -1;
  if (!(copy->flags & SDL_SRCALPHA)) return SDL_UpperBlit(copy.get(), nullptr, &target, &to);

  // Today's SDL blends the keyed pixels too when it blends onto 8 bits. So the blend is made in 24
  // bits, over a copy of what lies there, which then goes back as it is.
  to.w = static_cast<Uint16>(copy->w);
  to.h = static_cast<Uint16>(copy->h);
  // The area needs the copy's size by now, as Via24Bits reads all four fields. Keeping 0 leaves
  // the backdrop without key or alpha, so the last blit replaces what lay there.
  const Owned backdrop(Via24Bits(target, to, 0), SDL_FreeSurface);
  if (!backdrop || SDL_UpperBlit(copy.get(), nullptr, backdrop.get(), nullptr) < 0) return -1;
  return SDL_UpperBlit(backdrop.get(), nullptr, &target, &to);
}

}  // namespace qlm
