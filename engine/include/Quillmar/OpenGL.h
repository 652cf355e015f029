#pragma once

// The OpenGL renderer's own calls, for the time that it draws the window (Quillmar.IsOpenGL()).
//
// Every picture that is drawn onto the screen passes through one blit state: a tint and an alpha
// that multiply every blit, fill and point, and a turn and scale about a centre for pictures. The
// state lasts from one video mode to the next. Outside a video mode of this renderer the calls that
// touch pictures or the screen do nothing and give 0.

#include <Quillmar/Api.h>

#include <SDL.h>

/// Uploads a picture now rather than at its first blit.
/// @return 1 when the picture keeps textures that are up to date; 0 for one that cannot keep any.
QUILLMAR_API int qlmGL_MakeTexture(SDL_Surface* surface);

/// 1 when `surface` is drawn from textures of its own, the screen included; else 0.
QUILLMAR_API int qlmGL_HasTexture(SDL_Surface* surface);

/// Linear filtering, not nearest, for textures bound from now on. Ignored without a video device.
QUILLMAR_API void qlmGL_SetFilter(Uint8 on);

/// Keeps a copy of the whole blit state, or brings it back. There is one copy.
QUILLMAR_API void qlmGL_SaveBlitState();
QUILLMAR_API void qlmGL_RestoreBlitState();

QUILLMAR_API void qlmGL_SetBlitAlpha(Uint8 alpha);
QUILLMAR_API void qlmGL_SetBlitTint(Uint8 red, Uint8 green, Uint8 blue);
/// The point, in pixels from the drawn area's top-left corner, that pictures turn and scale about.
QUILLMAR_API void qlmGL_SetBlitCenter(float x, float y);
/// Degrees; a positive angle turns clockwise on the screen.
QUILLMAR_API void qlmGL_SetBlitRotation(float degrees);
/// A negative factor mirrors; 0, 0 draws unscaled but uncut by the clip rectangle.
QUILLMAR_API void qlmGL_SetBlitScale(float x, float y);
/// Alpha and tint 255, centre 0, 0, no turn, scale 1, 1, nearest filtering.
QUILLMAR_API void qlmGL_ResetBlitState();

/// Draws one pixel of `color`, in the screen's format, at (x, y) of the screen, through the blit
/// state. The caller keeps it inside the screen.
QUILLMAR_API void qlmGL_DrawPoint(int x, int y, Uint32 color);

/// Reads the pixel at (x, y), which must lie inside `surface`, into `out`, which is left alone
/// when there is nothing to read. From the screen: its bytes R, G, B, in that order in memory, and
/// the fourth byte kept. From a picture's texture: R << 24 | G << 16 | B << 8 | A.
QUILLMAR_API void qlmGL_ReadPixel(SDL_Surface* surface, int x, int y, Uint32* out);
