// Preloaded into a program, this stands for a display that refuses every mode.

#include <SDL.h>

SDL_Surface* SDL_SetVideoMode(int, int, int, Uint32) {
  SDL_SetError("No mode today");
  return nullptr;
}
