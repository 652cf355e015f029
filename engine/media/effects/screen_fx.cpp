#include <Quillmar/IPrimitives.h>
#include <Quillmar/IScreenFX.h>
#include <Quillmar/Main.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/log.h"
#include "core/video/rect.h"
#include "media/cursor_guard.h"
#include "media/effects/software.h"

namespace qlm {
namespace {

/// An area that starts left of or above the surface is moved onto it, not shortened.
SDL_Rect AreaWithin(const SDL_Surface& surface, const SDL_Rect* area) {
  if (!area) return WholeOf(surface);
  const int x = std::clamp<int>(area->x, 0, surface.w);
  const int y = std::clamp<int>(area->y, 0, surface.h);
  return MakeRect(x, y, std::min<int>(area->w, surface.w - x),
                  std::min<int>(area->h, surface.h - y));
}

/// What all effects do around `make`, which turns an area of the source into a new surface.
template <class Make>
SDL_Surface* Apply(SDL_Surface* source, const SDL_Rect* from, SDL_Surface* target,
                   const SDL_Rect* to, Make make) {
  if (!source || source == target || source->format->BitsPerPixel < 8) return nullptr;
  // OpenGL: a source that has textures is drawn to its target by a transformed blit instead.

  const SDL_Rect area = AreaWithin(*source, from);
  if (area.w == 0 || area.h == 0) return nullptr;
  const CursorGuard reading(source, area);
  SurfacePtr result = make(*source, area);
  if (!result || !target) return result.release();

  SDL_Rect place = MakeRect((to ? to->x : 0) + (area.w - result->w) / 2,
                            (to ? to->y : 0) + (area.h - result->h) / 2, result->w, result->h);
  Quillmar.BlitWithCursor(result.get(), nullptr, target, &place);
  return target;
}

}  // namespace
}  // namespace qlm

using namespace qlm;

Quillmar_IScreenFX* IScreenFX = nullptr;

Quillmar_IScreenFX::Quillmar_IScreenFX() : owns_primitives_(!IPrimitives) {
  if (owns_primitives_) IPrimitives = new Quillmar_IPrimitives;
  ILogSystem.Msg(kLogInfo, " . [IScreenFX] Interfaz created.\n");
}

Quillmar_IScreenFX::~Quillmar_IScreenFX() {
  if (owns_primitives_) delete std::exchange(IPrimitives, nullptr);
  ILogSystem.Msg(kLogInfo, " . [IScreenFX] Interfaz deleted.\n");
}

SDL_Surface* Quillmar_IScreenFX::FlipLeftRight(SDL_Surface* source, const SDL_Rect* from,
                                               SDL_Surface* target, SDL_Rect* to) {
  return Apply(source, from, target, to, MirroredLeftRight);
}

SDL_Surface* Quillmar_IScreenFX::FlipUpDown(SDL_Surface* source, const SDL_Rect* from,
                                            SDL_Surface* target, SDL_Rect* to) {
  return Apply(source, from, target, to, MirroredUpDown);
}

SDL_Surface* Quillmar_IScreenFX::ZoomToSize(SDL_Surface* source, const SDL_Rect* from, int smooth,
                                            int width, int height, SDL_Surface* target,
                                            SDL_Rect* to) {
  return Apply(source, from, target, to, [&](SDL_Surface& picture, const SDL_Rect& area) {
    return Scaled(picture, area, smooth, width, height);
  });
}

SDL_Surface* Quillmar_IScreenFX::Zoom(SDL_Surface* source, const SDL_Rect* from, int smooth,
                                      double zoom_x, double zoom_y, SDL_Surface* target,
                                      SDL_Rect* to) {
  return Apply(source, from, target, to, [&](SDL_Surface& picture, const SDL_Rect& area) {
    return Scaled(picture, area, smooth, area.w * zoom_x, area.h * zoom_y);
  });
}

SDL_Surface* Quillmar_IScreenFX::RotoZoom(SDL_Surface* source, const SDL_Rect* from, int smooth,
                                          double angle, double zoom, SDL_Surface* target,
                                          SDL_Rect* to) {
  constexpr double kSmallestAngle = 0.001;
  if (std::abs(angle) < kSmallestAngle) return Zoom(source, from, smooth, zoom, zoom, target, to);
  return Apply(source, from, target, to, [&](SDL_Surface& picture, const SDL_Rect& area) {
    return Rotated(picture, area, smooth, angle, zoom);
  });
}

SDL_Surface* Quillmar_IScreenFX::Rotate(SDL_Surface* source, const SDL_Rect* from, int smooth,
                                        double angle, SDL_Surface* target, SDL_Rect* to) {
  return RotoZoom(source, from, smooth, angle, 1, target, to);
}
