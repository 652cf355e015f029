/*
 * Produces mirrored, zoomed and rotated copies of part of a surface. Each public effect describes
 * itself twice, as a Transform for OpenGL and as a callable that computes pixels in software, and
 * hands both to Apply, which picks one. With a target, the OpenGL renderer and a textured source,
 * Apply draws the source directly through a temporary blit state; otherwise it builds a new
 * surface, then blits that to the target or gives it to the caller. Rotate goes through RotoZoom,
 * which hands near-zero angles to Zoom.
 */
#include <Quillmar/IPrimitives.h>
#include <Quillmar/IScreenFX.h>
#include <Quillmar/Main.h>
#include <Quillmar/OpenGL.h>

#include <algorithm>
#include <cmath>
#include <optional>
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
  // Clamping the corner first keeps the remaining width and height from going below zero at the
  // far edge. On a surface 100 wide, x = -10 with w = 50 becomes x = 0 with w = 50, while x = 120
  // becomes x = 100 with w = 0, which Apply turns down on its software path.
  const int x = std::clamp<int>(area->x, 0, surface.w);
  const int y = std::clamp<int>(area->y, 0, surface.h);
  return MakeRect(x, y, std::min<int>(area->w, surface.w - x),
                  std::min<int>(area->h, surface.h - y));
}

/// How the OpenGL renderer draws an effect: as one transformed blit of the source onto the screen.
struct Transform {
  float scale_x = 1;
  float scale_y = 1;
  float rotation = 0;
  bool about_middle = false;  ///< Turns and scales about the area's middle, not its corner.
  std::optional<int> smooth;  ///< The filter, when the effect chooses one.
  enum class Place { kAtCorner, kMirrorLeftRight, kMirrorUpDown } place = Place::kAtCorner;
};

/// `area` is the one that the software effects take, so that both put the result in one place.
SDL_Surface* DrawTransformed(SDL_Surface* source, SDL_Rect area, SDL_Surface* target, SDL_Rect* to,
                             const Transform& transform) {
  const int width = area.w;
  const int height = area.h;
  // Scale, rotation, centre and filter are changed below for this one blit. The restore after it
  // must stay paired with this save, or later blits would inherit them.
  qlmGL_SaveBlitState();
  qlmGL_SetBlitScale(transform.scale_x, transform.scale_y);
  if (transform.rotation != 0) qlmGL_SetBlitRotation(transform.rotation);
  if (transform.about_middle) {
    const int middle_x = width / 2;  // Whole pixels.
    const int middle_y = height / 2;
    qlmGL_SetBlitCenter(static_cast<float>(middle_x), static_cast<float>(middle_y));
  }
  // Left unset by the mirrors, so they draw with whichever filter is already active.
  if (transform.smooth) qlmGL_SetFilter(*transform.smooth != 0);

  // A mirror is drawn backwards from the far edge; every other effect gets the caller's record.
  SDL_Rect mirrored = to ? *to : SDL_Rect{};
  if (transform.place == Transform::Place::kMirrorLeftRight) {
    // With a horizontal scale of -1 the picture extends leftwards from its anchor. For x = 10 and
    // a width of 32 the anchor is 42, so the picture covers 10 to 42, the same columns as
    // unmirrored.
    mirrored = MakeRect(mirrored.x + width, mirrored.y, 0, 0);
  }
  if (transform.place == Transform::Place::kMirrorUpDown) {
    mirrored = MakeRect(mirrored.x, mirrored.y + height, 0, 0);
  }
  // A null `to` stays null here for the effects that start at the corner. Mirrors pass the local
  // copy, so the caller's rectangle keeps its values.
  SDL_Rect* place = transform.place == Transform::Place::kAtCorner ? to : &mirrored;
  SDL_BlitSurface(source, &area, Quillmar.screen, place);
  qlmGL_RestoreBlitState();
  return target;
}

/// What all effects do around `make`, which turns an area of the source into a new surface.
/// Drawn onto a target by the OpenGL renderer, the effect is `transform` instead.
template <class Make>
SDL_Surface* Apply(SDL_Surface* source, const SDL_Rect* from, SDL_Surface* target, SDL_Rect* to,
                   const Transform& transform, Make make) {
  if (!source || source == target) return nullptr;
  // Without a target the caller wants a surface back, so the software path runs even under OpenGL.
  if (target && Quillmar.IsOpenGL() && qlmGL_HasTexture(source)) {
    return DrawTransformed(source, AreaWithin(*source, from), target, to, transform);
  }
  // The software effects address whole bytes per pixel, so smaller depths are turned down before
  // any of them runs.
  if (source->format->BitsPerPixel < 8) return nullptr;

  const SDL_Rect area = AreaWithin(*source, from);
  if (area.w == 0 || area.h == 0) return nullptr;
  // Lives until the function returns, so it spans both the making of the result and the blit to
  // the target.
  const CursorGuard reading(source, area);
  SurfacePtr result = make(*source, area);
  // With no target, release() hands ownership to the caller, who must free the surface. With one,
  // the intermediate result is freed on return and the caller gets `target` back.
  if (!result || !target) return result.release();

  // Centres the result on the spot where the unchanged area would lie, since a rotated picture can
  // outgrow it. An area 100 wide with a result 140 wide shifts by (100 - 140) / 2 = -20. Mirrors
  // keep their size, so their shift is 0.
  SDL_Rect place = MakeRect((to ? to->x : 0) + (area.w - result->w) / 2,
                            (to ? to->y : 0) + (area.h - result->h) / 2, result->w, result->h);
  Quillmar.BlitWithCursor(result.get(), nullptr, target, &place);
  return target;
}

}  // namespace
}  // namespace qlm

using namespace qlm;

Quillmar_IScreenFX* IScreenFX = nullptr;

// Creates the shared IPrimitives when none exists yet, and remembers having done so, because the
// destructor may delete just the one made here.
Quillmar_IScreenFX::Quillmar_IScreenFX() : owns_primitives_(!IPrimitives) {
  if (owns_primitives_) IPrimitives = new Quillmar_IPrimitives;
  ILogSystem.Msg(kLogInfo, " . [IScreenFX] Interfaz created.\n");
}

Quillmar_IScreenFX::~Quillmar_IScreenFX() {
  // The global is already null when the delete starts, so it does not dangle, and an object
  // constructed later will create a new one.
  if (owns_primitives_) delete std::exchange(IPrimitives, nullptr);
  ILogSystem.Msg(kLogInfo, " . [IScreenFX] Interfaz deleted.\n");
}

SDL_Surface* Quillmar_IScreenFX::FlipLeftRight(SDL_Surface* source, const SDL_Rect* from,
                                               SDL_Surface* target, SDL_Rect* to) {
  const Transform mirror{.scale_x = -1, .smooth = {}, .place = Transform::Place::kMirrorLeftRight};
  return Apply(source, from, target, to, mirror, MirroredLeftRight);
}

SDL_Surface* Quillmar_IScreenFX::FlipUpDown(SDL_Surface* source, const SDL_Rect* from,
                                            SDL_Surface* target, SDL_Rect* to) {
  const Transform mirror{.scale_y = -1, .smooth = {}, .place = Transform::Place::kMirrorUpDown};
  return Apply(source, from, target, to, mirror, MirroredUpDown);
}

SDL_Surface* Quillmar_IScreenFX::ZoomToSize(SDL_Surface* source, const SDL_Rect* from, int smooth,
                                            int width, int height, SDL_Surface* target,
                                            SDL_Rect* to) {
  Transform zoom{.smooth = smooth};
  // A null source or an empty area leaves both scales at 1, which avoids dividing by zero here.
  // Otherwise the scale is the wanted size over the clamped one: 160 from an area 64 wide gives
  // 2.5.
  if (const SDL_Rect area = source ? AreaWithin(*source, from) : SDL_Rect{};
      area.w > 0 && area.h > 0) {
    zoom.scale_x = static_cast<float>(width) / static_cast<float>(area.w);
    zoom.scale_y = static_cast<float>(height) / static_cast<float>(area.h);
  }
  return Apply(source, from, target, to, zoom, [&](SDL_Surface& picture, const SDL_Rect& area) {
    // The wanted size goes in directly, not through the scales, so float rounding cannot change it
    // by a pixel.
    return Scaled(picture, area, smooth, width, height);
  });
}

SDL_Surface* Quillmar_IScreenFX::Zoom(SDL_Surface* source, const SDL_Rect* from, int smooth,
                                      double zoom_x, double zoom_y, SDL_Surface* target,
                                      SDL_Rect* to) {
  const Transform zoom{.scale_x = static_cast<float>(zoom_x),
                       .scale_y = static_cast<float>(zoom_y),
                       .smooth = smooth};
  return Apply(source, from, target, to, zoom, [&](SDL_Surface& picture, const SDL_Rect& area) {
    // The fraction is dropped later: 33 pixels at 1.5 give 49.5, hence 49. A size below one pixel
    // becomes 1.
    return Scaled(picture, area, smooth, area.w * zoom_x, area.h * zoom_y);
  });
}

SDL_Surface* Quillmar_IScreenFX::RotoZoom(SDL_Surface* source, const SDL_Rect* from, int smooth,
                                          double angle, double zoom, SDL_Surface* target,
                                          SDL_Rect* to) {
  constexpr double kSmallestAngle = 0.001;
  // A negligible turn takes the plain zoom, which needs no transparent corners. A NaN angle fails
  // this comparison and goes on to Rotated, which returns null for it.
  if (std::abs(angle) < kSmallestAngle) return Zoom(source, from, smooth, zoom, zoom, target, to);
  // The angle is negated for OpenGL alone; the software rotation below takes it as given.
  const Transform turn{.scale_x = static_cast<float>(zoom),
                       .scale_y = static_cast<float>(zoom),
                       .rotation = static_cast<float>(-angle),
                       .about_middle = true,
                       .smooth = smooth};
  return Apply(source, from, target, to, turn, [&](SDL_Surface& picture, const SDL_Rect& area) {
    return Rotated(picture, area, smooth, angle, zoom);
  });
}

SDL_Surface* Quillmar_IScreenFX::Rotate(SDL_Surface* source, const SDL_Rect* from, int smooth,
                                        double angle, SDL_Surface* target, SDL_Rect* to) {
  return RotoZoom(source, from, smooth, angle, 1, target, to);
}
