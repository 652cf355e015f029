#pragma once

// A few more of SDL's functions, by way of the engine. With these and the video layer's, a program
// that is bound to Quillmar.dynlib need not link SDL itself. Quillmar.h does not include this.

#include <Quillmar/Api.h>

#include <SDL.h>

QUILLMAR_API void Quillmar_Delay(Uint32 milliseconds);
QUILLMAR_API char* Quillmar_GetError();
QUILLMAR_API Uint32 Quillmar_GetTicks();
QUILLMAR_API Uint32 Quillmar_MapRGB(const SDL_PixelFormat* format, Uint8 red, Uint8 green,
                                    Uint8 blue);

#define SDL_Delay Quillmar_Delay
#define SDL_GetError Quillmar_GetError
#define SDL_GetTicks Quillmar_GetTicks
#define SDL_MapRGB Quillmar_MapRGB
