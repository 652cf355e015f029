#include "media/gl/functions.h"

namespace qlm::gl {

void* (*find_function)(const char* name) = SDL_GL_GetProcAddress;

const char* LoadFunctions(Functions& table) {
#define QLM_GL_LOAD(name)                                                         \
  table.name = reinterpret_cast<decltype(table.name)>(find_function("gl" #name)); \
  if (!table.name) return "gl" #name;
  QLM_GL_FUNCTIONS(QLM_GL_LOAD)
#undef QLM_GL_LOAD
  return nullptr;
}

}  // namespace qlm::gl
