/*
 * Declares engine counterparts for SDL's display, surface and drawing calls, then turns the SDL
 * names into macros for them. The switch happens in the preprocessor, one source file at a time:
 * code compiled without these macros still calls SDL itself. SDL.h has to come before the macros,
 * because its own prototypes would otherwise be renamed too and declare the counterparts a second
 * time.
 */
#pragma once

// SDL's video calls, routed through the engine.
//
// A game goes on writing SDL_BlitSurface, SDL_FillRect or SDL_Flip. The names below send those
// calls to whichever renderer is active, and plain copies to the tuned routine. Each function takes
// and gives what its SDL namesake does. Include this header in every file that draws.

#include <Quillmar/Api.h>

#include <SDL.h>

// The display.
QUILLMAR_API char* Quillmar_VideoDriverName(char* name, int size);
QUILLMAR_API const SDL_VideoInfo* Quillmar_GetVideoInfo();
// As with SDL, the result is not always a list: null means no mode fits, and the pointer value -1
// means any size does, so test for both before reading an entry.
QUILLMAR_API SDL_Rect** Quillmar_ListModes(SDL_PixelFormat* format, Uint32 flags);
// Gives 0 when the mode is unsupported, else the closest depth in bits, which may differ from
// `depth`.
QUILLMAR_API int Quillmar_VideoModeOK(int width, int height, int depth, Uint32 flags);
// The surface belongs to the video layer, so callers don't free it. A later call may replace it,
// so fetch the pointer again after each mode change.
QUILLMAR_API SDL_Surface* Quillmar_SetVideoMode(int width, int height, int depth, Uint32 flags);
QUILLMAR_API SDL_Surface* Quillmar_GetVideoSurface();
QUILLMAR_API int Quillmar_ToggleFullScreen(SDL_Surface* screen);
QUILLMAR_API int Quillmar_SetGamma(float red, float green, float blue);
QUILLMAR_API int Quillmar_SetGammaRamp(const Uint16* red, const Uint16* green, const Uint16* blue);
QUILLMAR_API int Quillmar_GetGammaRamp(Uint16* red, Uint16* green, Uint16* blue);
QUILLMAR_API void Quillmar_UpdateRect(SDL_Surface* screen, Sint32 x, Sint32 y, Uint32 w, Uint32 h);
QUILLMAR_API void Quillmar_UpdateRects(SDL_Surface* screen, int count, SDL_Rect* areas);
QUILLMAR_API int Quillmar_Flip(SDL_Surface* screen);
QUILLMAR_API void Quillmar_QuitSubSystem(Uint32 flags);
QUILLMAR_API void Quillmar_Quit();

// Surfaces.
QUILLMAR_API SDL_Surface* Quillmar_CreateRGBSurface(Uint32 flags, int width, int height, int depth,
                                                    Uint32 red, Uint32 green, Uint32 blue,
                                                    Uint32 alpha);
QUILLMAR_API SDL_Surface* Quillmar_ConvertSurface(SDL_Surface* surface, SDL_PixelFormat* format,
                                                  Uint32 flags);
QUILLMAR_API SDL_Surface* Quillmar_DisplayFormat(SDL_Surface* surface);
QUILLMAR_API SDL_Surface* Quillmar_DisplayFormatAlpha(SDL_Surface* surface);
QUILLMAR_API void Quillmar_FreeSurface(SDL_Surface* surface);
QUILLMAR_API int Quillmar_LockSurface(SDL_Surface* surface);
QUILLMAR_API void Quillmar_UnlockSurface(SDL_Surface* surface);
QUILLMAR_API int Quillmar_SetColorKey(SDL_Surface* surface, Uint32 flags, Uint32 key);
QUILLMAR_API int Quillmar_SetAlpha(SDL_Surface* surface, Uint32 flags, Uint8 alpha);
// Success is 1 here and in Quillmar_SetPalette, whereas the colour key and alpha calls above give
// 0 for it.
QUILLMAR_API int Quillmar_SetColors(SDL_Surface* surface, SDL_Color* colors, int first, int count);
QUILLMAR_API int Quillmar_SetPalette(SDL_Surface* surface, int flags, SDL_Color* colors, int first,
                                     int count);

// Drawing.
QUILLMAR_API int Quillmar_UpperBlit(SDL_Surface* source, SDL_Rect* from, SDL_Surface* target,
                                    SDL_Rect* to);
// Does no clipping, by SDL's contract: both rectangles must already lie inside their surfaces.
// Quillmar_UpperBlit is the one that clips.
QUILLMAR_API int Quillmar_LowerBlit(SDL_Surface* source, SDL_Rect* from, SDL_Surface* target,
                                    SDL_Rect* to);
QUILLMAR_API int Quillmar_FillRect(SDL_Surface* target, SDL_Rect* area, Uint32 color);

// These macros take no parameters, so they replace the bare name as well: atexit(SDL_Quit)
// registers Quillmar_Quit. Parentheses, as in (SDL_Flip)(screen), don't get round them; reaching
// SDL's own function takes an #undef.
#define SDL_VideoDriverName Quillmar_VideoDriverName
#define SDL_GetVideoInfo Quillmar_GetVideoInfo
#define SDL_ListModes Quillmar_ListModes
#define SDL_VideoModeOK Quillmar_VideoModeOK
#define SDL_SetVideoMode Quillmar_SetVideoMode
#define SDL_GetVideoSurface Quillmar_GetVideoSurface
#define SDL_WM_ToggleFullScreen Quillmar_ToggleFullScreen
#define SDL_SetGamma Quillmar_SetGamma
#define SDL_SetGammaRamp Quillmar_SetGammaRamp
#define SDL_GetGammaRamp Quillmar_GetGammaRamp
#define SDL_UpdateRect Quillmar_UpdateRect
#define SDL_UpdateRects Quillmar_UpdateRects
#define SDL_Flip Quillmar_Flip
#define SDL_QuitSubSystem Quillmar_QuitSubSystem
#define SDL_Quit Quillmar_Quit
#define SDL_CreateRGBSurface Quillmar_CreateRGBSurface
#define SDL_ConvertSurface Quillmar_ConvertSurface
#define SDL_DisplayFormat Quillmar_DisplayFormat
#define SDL_DisplayFormatAlpha Quillmar_DisplayFormatAlpha
#define SDL_FreeSurface Quillmar_FreeSurface
#define SDL_LockSurface Quillmar_LockSurface
#define SDL_UnlockSurface Quillmar_UnlockSurface
#define SDL_SetColorKey Quillmar_SetColorKey
#define SDL_SetAlpha Quillmar_SetAlpha
#define SDL_SetColors Quillmar_SetColors
#define SDL_SetPalette Quillmar_SetPalette
#define SDL_UpperBlit Quillmar_UpperBlit  // and so SDL_BlitSurface
#define SDL_LowerBlit Quillmar_LowerBlit
#define SDL_FillRect Quillmar_FillRect
