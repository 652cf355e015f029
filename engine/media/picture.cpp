/*
 * Keeps a finished surface drawable, even where video memory can be lost. Register hands the
 * surface to the renderer and, if Quillmar.lostsurface is set, saves its pixels; Blit passes them
 * to Quillmar_Blit, which refills the surface when SDL reports the loss. Whoever replaces the
 * surface, as Reconvert does, must call Register again, or the saved pixels no longer match.
 */
#include "media/picture.h"

#include <Quillmar/IImage.h>
#include <Quillmar/Main.h>

#include <algorithm>
#include <new>

#include "media/cursor_guard.h"
#include "media/pipeline.h"
#include "media/surface.h"

namespace qlm {

Picture::Picture(SurfacePtr surface) : surface_(std::move(surface)) { Register(); }

void Picture::Blit(SDL_Rect from, SDL_Surface& target, SDL_Rect to) const {
  Quillmar_Blit(surface_.get(), &from, &target, &to, pixels_.get());
}

void Picture::Draw(const SDL_Rect& from, SDL_Surface& target, const SDL_Rect& to) const {
  const CursorGuard guard(&to);
  Blit(from, target, to);
}

bool Picture::SetAlpha(Uint8 alpha) {
  // From 255 to 128 the answer is true; from 128 to 64 it is false, as blending stays on.
  const bool was_opaque = surface_->format->alpha == SDL_ALPHA_OPAQUE;
  SetSurfaceAlpha(*surface_, alpha);
  return was_opaque != (alpha == SDL_ALPHA_OPAQUE);
}

void Picture::Reconvert(const char* setter, int value) {
  if (!ConvertToDisplayFormat(surface_)) return;
  Register();
  ILogSystem.Msg(kLogWarning,
                 " . [%s(%d)] Warning: on-the-fly surface conversion. "
                 "It may affect to the performance.\n",
                 setter, value);
}

void Picture::Register() {
  Upload(*surface_);
  pixels_.reset();
  if (!Quillmar.lostsurface) return;

  const SurfaceLock lock(*surface_);
  const std::size_t size = PixelMemorySize(*surface_);
  // Without memory for the copy the picture still draws; Quillmar_Blit just skips the refill when
  // it gets null.
  if (lock) pixels_.reset(new (std::nothrow) std::byte[size]);
  if (pixels_) std::copy_n(PixelAddress(*surface_, 0, 0), size, pixels_.get());
}

}  // namespace qlm

int Quillmar_Blit(SDL_Surface* source, SDL_Rect* from, SDL_Surface* target, SDL_Rect* to,
                  const void* pixels) {
  using namespace qlm;
  constexpr int kVideoMemoryLost = -2;
  constexpr Uint32 kPauseWhileLost = 10;

  // SDL writes the clipped rectangle back into the target's. From x = -10 it would return 0, and a
  // second blit with that would land 10 pixels too far right.
  SDL_Rect unclipped = to ? *to : SDL_Rect{};
  const int result = SDL_BlitSurface(source, from, target, to);
  if (result != kVideoMemoryLost || !Quillmar.lostsurface || !pixels) return result;

  if (SDL_LockSurface(source) < 0) {
    SDL_Delay(kPauseWhileLost);
    return result;
  }
  std::copy_n(static_cast<const std::byte*>(pixels), PixelMemorySize(*source),
              PixelAddress(*source, 0, 0));
  SDL_UnlockSurface(source);
  SDL_BlitSurface(source, from, target, &unclipped);
  ILogSystem.Msg(kLogInfo, " . [Quillmar_Blit()] Info: lost surface was restored.\n");
  return result;
}
