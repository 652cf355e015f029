#pragma once

// What the driver draws onto the screen, and what it reads back from it.

#include <SDL.h>

namespace qlm::gl {

/// Draws the area `from` of `source` (all of it when null) at `to` (the corner when null) through
/// the blit state. An untransformed picture is cut to the screen's clip rectangle, a transformed
/// one only by the window. `to` receives the area drawn, before any transform.
/// @return 0, or -1 when the source cannot be textured.
int BlitToScreen(SDL_Surface* source, const SDL_Rect* from, SDL_Rect* to);

/// Copies the screen's area `from` upright to `to`'s corner in `target`.
/// @return 0, or -1 when a row cannot be copied.
int CopyFromScreen(const SDL_Rect& from, SDL_Surface& target, const SDL_Rect& to);

/// Fills `area` of a surface in video memory: on the screen a quad through the blit state, on any
/// other surface its pixels, untinted.
int FillHardwareRect(SDL_Surface& surface, const SDL_Rect& area, Uint32 color);

/// The lock of a surface in video memory: the surface becomes dirty, and the screen's pixels are
/// read back from the frame buffer.
int LockHardwareSurface(SDL_Surface* surface);

/// Uploads the surface again; the screen's pixels are drawn back onto the frame buffer.
void UnlockHardwareSurface(SDL_Surface* surface);

}  // namespace qlm::gl
