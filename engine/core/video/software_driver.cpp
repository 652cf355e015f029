// This file must not see <Quillmar/VideoLayer.h>: here SDL's names mean SDL's functions.

#include <algorithm>
#include <array>

#include "core/video/copy_blit.h"
#include "core/video/driver.h"

namespace qlm {
namespace {

/// Locking plain memory only waits for it, or applies its offset, and cannot fail.
void CopyLocked(SDL_Surface* source, const SDL_Rect& from, SDL_Surface* target,
                const SDL_Rect& to) {
  const bool locks = SDL_MUSTLOCK(source) || SDL_MUSTLOCK(target);
  if (locks) std::ranges::for_each(std::array{source, target}, SDL_LockSurface);
  CopyArea(*source, from, *target, to);
  if (locks) std::ranges::for_each(std::array{target, source}, SDL_UnlockSurface);
}

int LowerBlit(SDL_Surface* source, SDL_Rect* from, SDL_Surface* target, SDL_Rect* to) {
  if (!IsPlainCopy(source, target)) return SDL_LowerBlit(source, from, target, to);
  CopyLocked(source, *from, target, *to);
  return 0;
}

int UpperBlit(SDL_Surface* source, SDL_Rect* from, SDL_Surface* target, SDL_Rect* to) {
  if (!IsPlainCopy(source, target)) return SDL_UpperBlit(source, from, target, to);
  const BlitAreas clipped = ClipBlit(*source, from, target->clip_rect, to);
  if (to) *to = clipped.to;
  CopyLocked(source, clipped.from, target, clipped.to);
  return 0;
}

}  // namespace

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

    .create_surface = SDL_CreateRGBSurface,
    .convert_surface = SDL_ConvertSurface,
    .display_format = SDL_DisplayFormat,
    .display_format_alpha = SDL_DisplayFormatAlpha,
    .free_surface = SDL_FreeSurface,
    .lock = SDL_LockSurface,
    .unlock = SDL_UnlockSurface,
    .set_color_key = SDL_SetColorKey,
    .set_alpha = SDL_SetAlpha,
    .set_colors = SDL_SetColors,
    .set_palette = SDL_SetPalette,

    .upper_blit = UpperBlit,
    .lower_blit = LowerBlit,
    .fill = SDL_FillRect,
};

}  // namespace qlm
