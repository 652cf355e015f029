#include <Quillmar/IPrimitives.h>
#include <Quillmar/Main.h>
#include <Quillmar/OpenGL.h>

#include "core/log.h"
#include "core/video/rect.h"
#include "media/cursor_guard.h"
#include "media/surface.h"

namespace qlm {
namespace {

/// The box between two corners, both included.
SDL_Rect Box(int x1, int y1, int x2, int y2) {
  const SDL_Rect corner = MakeRect(x1, y1, 0, 0);
  return MakeRect(x1, y1, std::int64_t{x2} - corner.x + 1, std::int64_t{y2} - corner.y + 1);
}

int Fill(SDL_Surface* surface, SDL_Rect area, Uint32 color) {
  const CursorGuard guard(surface, area);
  return surface ? SDL_FillRect(surface, &area, color) : -1;
}

/// Whether the OpenGL renderer keeps the surface's pixels in textures, out of reach.
bool IsTextured(SDL_Surface& surface) { return Quillmar.IsOpenGL() && qlmGL_HasTexture(&surface); }

/// Runs `access` if the surface has whole bytes for its pixels and they can be reached.
template <class Access>
void WithPixels(SDL_Surface& surface, bool lock, Access access) {
  if (surface.format->BitsPerPixel < 8 || (lock && !LockPixels(surface))) return;
  if (surface.pixels) access();
  if (lock) UnlockPixels(surface);
}

}  // namespace
}  // namespace qlm

using namespace qlm;

Quillmar_IPrimitives* IPrimitives = nullptr;

Quillmar_IPrimitives::Quillmar_IPrimitives() {
  ILogSystem.Msg(kLogInfo, " . [IPrimitives] Interfaz created.\n");
}

Quillmar_IPrimitives::~Quillmar_IPrimitives() {
  ILogSystem.Msg(kLogInfo, " . [IPrimitives] Interfaz deleted.\n");
}

int Quillmar_IPrimitives::HLine(SDL_Surface* surface, int x1, int x2, int y, Uint32 color) {
  return Fill(surface, Box(x1, y, x2, y), color);
}

int Quillmar_IPrimitives::VLine(SDL_Surface* surface, int x, int y1, int y2, Uint32 color) {
  return Fill(surface, Box(x, y1, x, y2), color);
}

void Quillmar_IPrimitives::Rectangle(SDL_Surface* surface, int x1, int y1, int x2, int y2,
                                     Uint32 color) {
  // With its corners in the wrong order a box still gets two of its sides.
  const SDL_Rect box = Box(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  const CursorGuard guard(&box);
  HLine(surface, x1, x2, y1, color);
  HLine(surface, x1, x2, y2, color);
  VLine(surface, x1, y1, y2, color);
  VLine(surface, x2, y1, y2, color);
}

void Quillmar_IPrimitives::Lock(SDL_Surface* surface) {
  if (surface) LockPixels(*surface);
}

void Quillmar_IPrimitives::Unlock(SDL_Surface* surface) {
  if (surface) UnlockPixels(*surface);
}

void Quillmar_IPrimitives::PutPixel(SDL_Surface* surface, int x, int y, Uint32 color, char lock) {
  // A clip rectangle that a game set by hand may reach past the pixels.
  if (!surface || !Contains(WholeOf(*surface), x, y) || !Contains(surface->clip_rect, x, y)) return;
  const CursorGuard guard(surface, Box(x, y, x, y));
  // A locked screen is a picture that its unlock draws again, over any point drawn meanwhile, so
  // the point goes into the picture.
  const bool locked_screen = surface == Quillmar.screen && surface->locked;
  if (IsTextured(*surface) && !locked_screen) {
    if (surface == Quillmar.screen) qlmGL_DrawPoint(x, y, color);
    return;
  }
  WithPixels(*surface, lock, [&] { WritePixel(*surface, x, y, color); });
}

Uint32 Quillmar_IPrimitives::GetPixel(SDL_Surface* surface, int x, int y, char lock) {
  Uint32 color = 0;
  if (!surface || !Contains(WholeOf(*surface), x, y)) return color;
  if (IsTextured(*surface)) {
    qlmGL_ReadPixel(surface, x, y, &color);
    return color;
  }
  WithPixels(*surface, lock, [&] { color = ReadPixel(*surface, x, y); });
  return color;
}
