/*
 * Passes four calls on to SDL unchanged; the undefs keep macros of those names out of the bodies.
 */
#include <Quillmar/Forwarded.h>

#undef SDL_Delay
#undef SDL_GetError
#undef SDL_GetTicks
#undef SDL_MapRGB

void Quillmar_Delay(Uint32 milliseconds) { SDL_Delay(milliseconds); }

char* Quillmar_GetError() { return SDL_GetError(); }

Uint32 Quillmar_GetTicks() { return SDL_GetTicks(); }

Uint32 Quillmar_MapRGB(const SDL_PixelFormat* format, Uint8 red, Uint8 green, Uint8 blue) {
  return SDL_MapRGB(format, red, green, blue);
}
