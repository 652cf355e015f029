// This file must not see <Quillmar/VideoLayer.h>: here SDL's names mean SDL's functions.

#include <algorithm>
#include <array>

#include "core/video/copy_blit.h"
#include "core/video/driver.h"
#include "core/video/palette_detour.h"
#include "core/video/rect.h"

namespace qlm {
namespace {

/// Locking plain memory only waits for it, or applies its offset, and cannot fail.
void CopyLocked(SDL_Surface* source, const SDL_Rect& from, SDL_Surface* target,
                const SDL_Rect& to) {
  // One surface that needs a lock is enough to lock both. SDL counts locks, so the other merely
  // goes up by one and down again.
  const bool locks = SDL_MUSTLOCK(source) || SDL_MUSTLOCK(target);
  if (locks) std::ranges::for_each(std::array{source, target}, SDL_LockSurface);
  CopyArea(*source, from, *target, to);
  // Released in reverse order. If both are the same surface, it is locked twice and unlocked
  // twice.
  if (locks) std::ranges::for_each(std::array{target, source}, SDL_UnlockSurface);
}

int LowerBlit(SDL_Surface* source, SDL_Rect* from, SDL_Surface* target, SDL_Rect* to) {
  if (IsPlainCopy(source, target)) {
    // As in SDL's lower blit, the areas must be given and already lie inside their surfaces, so
    // they are read without a check or any clipping.
    CopyLocked(source, *from, target, *to);
    return 0;
  }
  if (!BlitNeedsDetour(source, target)) return SDL_LowerBlit(source, from, target, to);
  return BlitVia24Bits(*source, *from, *target, *to);
}

int UpperBlit(SDL_Surface* source, SDL_Rect* from, SDL_Surface* target, SDL_Rect* to) {
  const bool plain = IsPlainCopy(source, target);
  if (!plain && !BlitNeedsDetour(source, target)) return SDL_UpperBlit(source, from, target, to);
  const BlitAreas clipped = ClipBlit(*source, from, target->clip_rect, to);
  // Written before the test for an empty area, because SDL's upper blit also reports the clipped
  // area through `to` when nothing is left of it.
  if (to) *to = clipped.to;
  // Nothing left to draw counts as success, not as an error.
  if (clipped.to.w == 0) return 0;
  if (!plain) return BlitVia24Bits(*source, clipped.from, *target, clipped.to);
  CopyLocked(source, clipped.from, target, clipped.to);
  return 0;
}

// Today's SDL keeps its lock count to itself, while the engine reads it from the surface: these
// keep the surface's count true on either SDL.

int LockSurface(SDL_Surface* surface) {
  if (!surface) return -1;
  const Uint32 before = surface->locked;
  const int result = SDL_LockSurface(surface);
  // An SDL that counts in the surface has already raised `locked`; the other kind leaves it at
  // `before`. Starting from 0, the first gives 1 and nothing is added, the second gives 0 and is
  // raised to 1 here. A failed lock changes nothing.
  if (result == 0 && surface->locked == before) ++surface->locked;
  return result;
}

void UnlockSurface(SDL_Surface* surface) {
  // An unlock without a lock is ignored. It also keeps the unsigned count from wrapping: 0 - 1
  // would be 4294967295 and the surface would look locked from then on.
  if (!surface || surface->locked == 0) return;
  const Uint32 before = surface->locked;
  SDL_UnlockSurface(surface);
  if (surface->locked == before) --surface->locked;
}

/// Runs `convert` on a surface that SDL can convert to `format`.
template <class Convert>
SDL_Surface* Converted(SDL_Surface* source, const SDL_PixelFormat* format, Convert convert) {
  if (!ConversionNeedsDetour(source, format)) return convert(source);
  // The copy keeps the source's key and alpha, by the default of `kept`, so `convert` meets them
  // as it would in the source.
  SDL_Surface* copy = Via24Bits(*source, WholeOf(*source));
  SDL_Surface* result = copy ? convert(copy) : nullptr;
  // The result is a surface of its own, so the copy can go. After a failed copy this gets null,
  // which SDL ignores.
  SDL_FreeSurface(copy);
  return result;
}

SDL_Surface* ConvertSurface(SDL_Surface* source, SDL_PixelFormat* format, Uint32 flags) {
  return Converted(source, format,
                   [&](SDL_Surface* each) { return SDL_ConvertSurface(each, format, flags); });
}

SDL_Surface* DisplayFormat(SDL_Surface* source) {
  const SDL_Surface* screen = SDL_GetVideoSurface();
  // Without a video mode there is no screen and the format is null. Then no detour is taken, and
  // SDL_DisplayFormat reports the failure itself.
  return Converted(source, screen ? screen->format : nullptr, SDL_DisplayFormat);
}

}  // namespace

// An entry is SDL's own function unless something has to be added, as for blits, locks and two of
// the conversions. The one with alpha yields 32 bits, so it never needs the detour onto 8.
// quit_video has nothing to do, because SDL frees its screen itself.
constinit const VideoDriver kSoftwareDriver = {
    .name = SDL_VideoDriverName,
    .info = SDL_GetVideoInfo,
    .list_modes = SDL_ListModes,
    .mode_ok = SDL_VideoModeOK,
    .set_mode = SDL_SetVideoMode,
    .screen = SDL_GetVideoSurface,
    .toggle_full_screen = SDL_WM_ToggleFullScreen,
    .set_gamma = SDL_SetGamma,
    .set_gamma_ramp = SDL_SetGammaRamp,
    .get_gamma_ramp = SDL_GetGammaRamp,
    .update_rect = SDL_UpdateRect,
    .update_rects = SDL_UpdateRects,
    .flip = SDL_Flip,
    .quit_video = [] {},

    .create_surface = SDL_CreateRGBSurface,
    .convert_surface = ConvertSurface,
    .display_format = DisplayFormat,
    .display_format_alpha = SDL_DisplayFormatAlpha,
    .free_surface = SDL_FreeSurface,
    .lock = LockSurface,
    .unlock = UnlockSurface,
    .set_color_key = SDL_SetColorKey,
    .set_alpha = SDL_SetAlpha,
    .set_colors = SDL_SetColors,
    .set_palette = SDL_SetPalette,

    .upper_blit = UpperBlit,
    .lower_blit = LowerBlit,
    .fill = SDL_FillRect,
};

}  // namespace qlm
