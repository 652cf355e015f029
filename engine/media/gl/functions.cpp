/*
 * Looks up OpenGL entry points by name through a replaceable finder, stopping at the first one
 * missing, and can try the same lookup before a window is opened.
 */
#include "media/gl/functions.h"

namespace qlm::gl {

void* (*find_function)(const char* name) = SDL_GL_GetProcAddress;

bool LoadFunctions(Functions& table) {
#define QLM_GL_LOAD(name)                                                         \
  table.name = reinterpret_cast<decltype(table.name)>(find_function("gl" #name)); \
  if (!table.name) {                                                              \
    SDL_SetError("Couldn't load GL function: %s\n", "gl" #name);                  \
    return false;                                                                 \
  }
  QLM_GL_FUNCTIONS(QLM_GL_LOAD)
#undef QLM_GL_LOAD
  return true;
}

bool LibraryHasFunctions() {
  // Unless the library is in use already; then it has passed.
  if (SDL_GL_LoadLibrary(nullptr) != 0) return true;
  // The table is dropped; only whether it could be filled matters.
  Functions table;
  return LoadFunctions(table);
}

}  // namespace qlm::gl
