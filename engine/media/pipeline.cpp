/*
 * Builds surfaces from stored pictures and adapts them to the screen. MakeKeyedSurface starts from
 * MakeSurface's plain copy and puts alpha and colour key in force by the loader's rules;
 * FitToScreen then converts the result if its layout or memory does not suit the screen. A
 * conversion replaces the surface behind the caller's pointer, so Upload, which makes the OpenGL
 * texture, has to come after it.
 */
#include "media/pipeline.h"

#include <Quillmar/IImage.h>
#include <Quillmar/Main.h>
#include <Quillmar/OpenGL.h>

#include <array>
#include <cstring>

#include "core/video/palette_detour.h"
#include "core/video/rect.h"
#include "media/surface.h"

namespace qlm {
namespace {

/// SDL converts a picture's pixels and its key by different arithmetic, so from 16 bits, or to 8,
/// the two need not meet again. This puts the key back wherever the original has it.
void RestoreKeyedPixels(SDL_Surface& original, SDL_Surface& converted) {
  const std::optional<Uint32> old_key = SurfaceKey(original);
  const std::optional<Uint32> new_key = SurfaceKey(converted);
  if (!old_key || !new_key) return;
  const SurfaceLock reading(original);
  const SurfaceLock writing(converted);
  if (!reading || !writing) return;

  // Alpha bits do not count in the comparison: with an alpha mask of 0xFF000000, the pixel
  // 0xFFFF00FF matches the key 0x00FF00FF.
  const Uint32 color_bits = ~original.format->Amask;
  for (int y = 0; y < original.h; ++y) {
    for (int x = 0; x < original.w; ++x) {
      const bool keyed = ((ReadPixel(original, x, y) ^ *old_key) & color_bits) == 0;
      if (keyed) WritePixel(converted, x, y, *new_key);
    }
  }
}

}  // namespace

SurfacePtr MakeSurface(const StoredPicture& picture) {
  const PixelRecord& format = picture.format;
  SurfacePtr surface(SDL_CreateRGBSurface(SDL_SWSURFACE, picture.width, picture.height,
                                          format.depth, format.red_mask, format.green_mask,
                                          format.blue_mask, format.alpha_mask));
  if (!surface) return nullptr;
  // The smaller size limits the copy. It runs over all rows at once, so the stored rows need the
  // same pitch as the surface's.
  std::copy_n(picture.pixels.begin(), std::min(picture.pixels.size(), PixelMemorySize(*surface)),
              static_cast<std::byte*>(surface->pixels));
  if (!picture.palette.empty()) {
    std::array<SDL_Color, 256> colors{};
    // Copies 256 colours of 4 bytes, so a palette that is not empty has to hold 1024 bytes.
    std::memcpy(colors.data(), picture.palette.data(), sizeof colors);
    SDL_SetColors(surface.get(), colors.data(), 0, colors.size());
  }
  return surface;
}

SurfacePtr MakeKeyedSurface(const StoredPicture& picture, const KeyingRules& rules) {
  SurfacePtr surface = MakeSurface(picture);
  if (!surface) return nullptr;

  const PixelRecord& format = picture.format;
  // Under kImageRules a 32-bit picture with a channel and a stored alpha of 128 fails this test:
  // it loses the channel below and gets 128 for the whole surface. Under kSheetRules it keeps the
  // channel.
  if (HasPerPixelAlpha(*surface) &&
      (rules.alpha_channel_always_holds || format.alpha == SDL_ALPHA_OPAQUE)) {
    if (format.color_key == kNoColorKey) SetSurfaceKey(*surface, kNoColorKey);
    return surface;
  }

  // An alpha channel that does not hold goes here, not in the conversion for the screen: today's
  // SDL keeps no surface alpha beside a channel, and would keep the channel.
  const bool reduces = rules.reduces_32_bits || surface->format->Amask != 0;
  Uint32 key = format.color_key;
  if (reduces && format.depth == 32) {
    surface.reset(Via24Bits(*surface, WholeOf(*surface)));
    if (!surface) return nullptr;
  }
  if (reduces && format.depth > 8 && key != kNoColorKey) {
    // In a 24-bit surface the key 0xFFFF00FF becomes 0xFF00FF, a value that its pixels can have.
    key = MapColor(key, *surface->format, *surface->format);  // Drops the bits of no channel.
  }
  SetSurfaceAlpha(*surface, format.alpha);
  SetSurfaceKey(*surface, key);
  return surface;
}

bool ConvertToDisplayFormat(SurfacePtr& surface) {
  const bool per_pixel_alpha = HasPerPixelAlpha(*surface);
  SurfacePtr converted(per_pixel_alpha ? SDL_DisplayFormatAlpha(surface.get())
                                       : SDL_DisplayFormat(surface.get()));
  if (!converted) return false;

  if (per_pixel_alpha) converted->format->alpha = SDL_ALPHA_OPAQUE;
  // A later conversion tests this field again, so the new surface has to carry the mark as well.
  if (surface->format->colorkey == kNoColorKey) converted->format->colorkey = kNoColorKey;
  RestoreKeyedPixels(*surface, *converted);
  // The old surface is freed only here, because RestoreKeyedPixels still reads it.
  surface = std::move(converted);
  return true;
}

void FitToScreen(SurfacePtr& surface, const LogSource* source) {
  if (!Quillmar_NeedsDisplayFormat(surface.get()) || !ConvertToDisplayFormat(surface)) return;
  if (source && HasPerPixelAlpha(*surface)) {
    source->Info("surface with alpha per pixel loaded, it could slow down your graphics system.");
  }
}

void Upload(SDL_Surface& surface) {
  if (Quillmar.IsOpenGL()) qlmGL_MakeTexture(&surface);
}

}  // namespace qlm

int Quillmar_NeedsDisplayFormat(const SDL_Surface* surface) {
  const SDL_Surface* screen = Quillmar.screen;
  if (!screen || !surface) return 0;
  // True only for a screen in video memory and a surface outside it; the reverse case is left to
  // the layout test.
  if (screen->flags & ~surface->flags & SDL_HWSURFACE) return 1;
  return !qlm::SameLayout(*screen->format, *surface->format);
}
