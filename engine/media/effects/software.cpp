#include "media/effects/software.h"

#include <Quillmar/Cpu.h>
#include <Quillmar/IScreenFX.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "core/video/rect.h"
#include "media/effects/kernel.h"
#include "media/surface.h"

namespace qlm {
namespace {

using Kernels = Quillmar_IScreenFX;

/// Runs `fill` with both surfaces locked. @return `result`, or null when they could not be locked.
template <class Fill>
SurfacePtr Filled(SurfacePtr result, SDL_Surface& source, Fill fill) {
  if (!result) return nullptr;
  bool locked = false;
  {
    const SurfaceLock reading(source);
    const SurfaceLock writing(*result);
    locked = reading && writing;
    if (locked) fill(*result);
  }
  return locked ? std::move(result) : nullptr;
}

SurfacePtr WithKeyAndAlphaOf(const SDL_Surface& source, SurfacePtr result) {
  if (!result) return nullptr;
  if (const auto key = SurfaceKey(source)) SDL_SetColorKey(result.get(), SDL_SRCCOLORKEY, *key);
  if (source.flags & SDL_SRCALPHA && source.format->alpha != SDL_ALPHA_OPAQUE) {
    SetSurfaceAlpha(*result, source.format->alpha);
  }
  return result;
}

/// @param copy_row Gets a row of the result and its number.
template <class CopyRow>
SurfacePtr Mirrored(SDL_Surface& source, const SDL_Rect& area, CopyRow copy_row) {
  const auto fill = [&](SDL_Surface& result) {
    for (int y = 0; y < area.h; ++y) copy_row(PixelAddress(result, 0, y), y);
  };
  return WithKeyAndAlphaOf(source,
                           Filled(CreateSurface(area.w, area.h, *source.format), source, fill));
}

// ---- The kernels take 8 or 32 bits, so pictures of 16 and 24 are widened first ----

bool NeedsWidening(const SDL_Surface& source) {
  return source.format->BytesPerPixel == 2 || source.format->BytesPerPixel == 3;
}

/// Converts the area, all but its keyed pixels, onto `wide`. It blits from a second surface over
/// the same pixels, because the source itself may be set to blend.
SurfacePtr Widen(SDL_Surface& source, SDL_Rect area, SurfacePtr wide) {
  const SurfaceLock lock(source);
  const SDL_PixelFormat& format = *source.format;
  const SurfacePtr plain(SDL_CreateRGBSurfaceFrom(source.pixels, source.w, source.h,
                                                  format.BitsPerPixel, source.pitch, format.Rmask,
                                                  format.Gmask, format.Bmask, format.Amask));
  if (!lock || !plain || !wide) return nullptr;
  SetSurfaceAlpha(*plain, SDL_ALPHA_OPAQUE);
  if (const auto key = SurfaceKey(source)) SDL_SetColorKey(plain.get(), SDL_SRCCOLORKEY, *key);
  SDL_BlitSurface(plain.get(), &area, wide.get(), nullptr);
  return wide;
}

/// With the source's key and alpha, or its alpha channel, in an alpha channel.
SurfacePtr WidenToAlphaChannel(SDL_Surface& source, const SDL_Rect& area) {
  constexpr Uint32 kAlphaMask = 0xFF000000;
  SurfacePtr wide = Widen(source, area,
                          SurfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, area.w, area.h, 32, 0xFF,
                                                          0xFF00, 0xFF0000, kAlphaMask)));
  if (wide && source.flags & SDL_SRCALPHA && source.format->Amask == 0) {
    const Uint32 kept_bits = ~kAlphaMask | Uint32{source.format->alpha} << 24;
    for (Uint32& pixel :
         std::span(View<Uint32>(*wide, WholeOf(*wide))[0], PixelMemorySize(*wide) / 4)) {
      pixel &= kept_bits;
    }
  }
  return wide;
}

/// With the source's key and alpha as such.
SurfacePtr WidenWithKey(SDL_Surface& source, const SDL_Rect& area) {
  SurfacePtr wide(SDL_CreateRGBSurface(SDL_SWSURFACE, area.w, area.h, 32, 0, 0, 0, 0));
  if (!wide) return nullptr;
  if (const auto key = SurfaceKey(source)) {
    SetSurfaceKey(*wide, MapColor(*key, *source.format, *wide->format));
    SDL_FillRect(wide.get(), nullptr, wide->format->colorkey);
  }
  SetSurfaceAlpha(*wide, source.format->alpha);
  return Widen(source, area, std::move(wide));
}

/// Makes the corners that a rotation leaves transparent, unless an alpha channel does so already.
void FillWithKey(SDL_Surface& result, const SDL_Surface& source) {
  if (HasPerPixelAlpha(result)) return;
  const Uint32 key = SurfaceKey(source).value_or(source.format->palette ? 255 : 0x00FF00FF);
  SDL_SetColorKey(&result, SDL_SRCCOLORKEY, key);
  if (source.flags & SDL_SRCALPHA) SDL_SetAlpha(&result, SDL_SRCALPHA, source.format->alpha);
  SDL_FillRect(&result, nullptr, key);
}

/// The pixels for a `size` of either sign; more than any surface has when it is no finite number.
int Pixels(double size) {
  return std::abs(size) < INT32_MAX ? std::max(static_cast<int>(std::abs(size)), 1) : INT32_MAX;
}

SurfacePtr RunScalingKernel(SDL_Surface& source, const SDL_Rect& area, bool smooth, double width,
                            double height) {
  const bool flip_x = width <= -1;
  const bool flip_y = height <= -1;
  // A kernel that cannot have its step tables draws nothing, and the result stays blank.
  const auto fill = [&](SDL_Surface& result) {
    const SDL_Rect all = WholeOf(result);
    if (source.format->palette) {
      Kernels::ZoomSurface8(&source, &area, &result, &all, flip_x, flip_y);
    } else {
      Kernels::ZoomSurface32(&source, &area, &result, &all, flip_x, flip_y, smooth);
    }
  };
  SurfacePtr blank = CreateSurface(Pixels(width), Pixels(height), *source.format);
  return Filled(std::move(blank), source, fill);
}

SurfacePtr RunRotatingKernel(SDL_Surface& source, const SDL_Rect& area, bool smooth, double angle,
                             double zoom) {
  constexpr double kMinZoom = 0.001;
  zoom = std::max(zoom, kMinZoom);
  int width = 0;
  int height = 0;
  double cosine = 0;
  double sine = 0;
  Kernels::RotoZoomSize(area.w, area.h, angle, zoom, &width, &height, &cosine, &sine);
  SurfacePtr blank = CreateSurface(width, height, *source.format);
  if (!blank) return nullptr;
  FillWithKey(*blank, source);

  const int sine_step = static_cast<int>(sine * kOne / (zoom * zoom));
  const int cosine_step = static_cast<int>(cosine * kOne / (zoom * zoom));
  return Filled(std::move(blank), source, [&](SDL_Surface& result) {
    const SDL_Rect all = WholeOf(result);
    if (source.format->palette) {
      Kernels::RotoZoomSurface8(&source, &area, &result, &all, sine_step, cosine_step);
    } else {
      Kernels::RotoZoomSurface32(&source, &area, &result, &all, sine_step, cosine_step, smooth);
    }
  });
}

}  // namespace

SurfacePtr MirroredLeftRight(SDL_Surface& source, const SDL_Rect& area) {
  return Mirrored(source, area, [&](std::byte* row, int y) {
    Quillmar_CopyRowReversed(row, PixelAddress(source, area.x, area.y + y), area.w,
                             source.format->BytesPerPixel);
  });
}

SurfacePtr MirroredUpDown(SDL_Surface& source, const SDL_Rect& area) {
  return Mirrored(source, area, [&](std::byte* row, int y) {
    OptMemCopy(row, PixelAddress(source, area.x, area.y + area.h - 1 - y),
               std::size_t{area.w} * source.format->BytesPerPixel);
  });
}

SurfacePtr Scaled(SDL_Surface& source, const SDL_Rect& area, bool smooth, double width,
                  double height) {
  SurfacePtr result;
  if (!NeedsWidening(source)) {
    result = RunScalingKernel(source, area, smooth, width, height);
  } else if (const SurfacePtr wide = WidenToAlphaChannel(source, area)) {
    result = RunScalingKernel(*wide, WholeOf(*wide), smooth, width, height);
  }
  return WithKeyAndAlphaOf(source, std::move(result));
}

SurfacePtr Rotated(SDL_Surface& source, const SDL_Rect& area, bool smooth, double angle,
                   double zoom) {
  if (!std::isfinite(angle) || !std::isfinite(zoom)) return nullptr;
  if (!NeedsWidening(source)) return RunRotatingKernel(source, area, smooth, angle, zoom);
  const SurfacePtr wide =
      HasPerPixelAlpha(source) ? WidenToAlphaChannel(source, area) : WidenWithKey(source, area);
  return wide ? RunRotatingKernel(*wide, WholeOf(*wide), smooth, angle, zoom) : nullptr;
}

}  // namespace qlm
