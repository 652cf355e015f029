/*
 * Saves a rectangle of the screen and puts it back later. Save records the area and the current
 * screens_gone count; once that count changes, Restore does nothing, so no piece of an earlier
 * screen returns.
 */
#include "media/screen_patch.h"

#include <Quillmar/Main.h>

#include "core/internals.h"
#include "core/main_state.h"
#include "media/surface.h"

namespace qlm {

bool ScreenPatch::Reserve(int width, int height) {
  if (!Quillmar.screen) return false;
  const SDL_PixelFormat& format = *Quillmar.screen->format;
  if (pixels_ && pixels_->w == width && pixels_->h == height &&
      SameLayout(*pixels_->format, format)) {
    return true;
  }
  // The saved piece goes with its surface, so it is invalid even if the new surface cannot be
  // made.
  Forget();
  pixels_ = CreateSurface(width, height, format);
  if (pixels_) SetSurfaceAlpha(*pixels_, SDL_ALPHA_OPAQUE);
  return pixels_ != nullptr;
}

void ScreenPatch::Save(const SDL_Rect& area) {
  saved_ = Reserve(area.w, area.h);
  if (!saved_) return;
  area_ = area;
  screens_gone_ = Internals::Of(Quillmar).screens_gone;
  FollowPalette();
  SDL_Rect from = area;
  // For an area at x = -10 SDL puts the visible part at x = 10 in the patch, so Restore finds it
  // in the right place.
  SDL_BlitSurface(Quillmar.screen, &from, pixels_.get(), nullptr);
}

void ScreenPatch::Restore() {
  if (!IsValid()) return;
  FollowPalette();
  SDL_Rect to = area_;
  SDL_BlitSurface(pixels_.get(), nullptr, Quillmar.screen, &to);
}

bool ScreenPatch::IsValid() const {
  return saved_ && screens_gone_ == Internals::Of(Quillmar).screens_gone;
}

/// Between equal palettes a blit copies the indices, whatever their colours have become.
void ScreenPatch::FollowPalette() {
  const SDL_Palette* palette = Quillmar.screen->format->palette;
  if (palette && !SameColors(palette, pixels_->format->palette)) {
    SDL_SetColors(pixels_.get(), palette->colors, 0, palette->ncolors);
  }
}

}  // namespace qlm
