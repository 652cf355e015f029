// An OpenGL library that lacks one entry point, the one that LACKING_GL_FUNCTION names. SDL takes
// it as its OpenGL library when SDL_VIDEO_GL_DRIVER names it; all else is the system's library,
// which this one links to, so that SDL finds the rest of GLX through it.

#include <cstdlib>
#include <cstring>

// NOLINTBEGIN(readability-identifier-naming): the names of GLX.
extern "C" {
using GlFunction = void (*)();

GlFunction glXGetProcAddress(const unsigned char* name);  // The system's.

// SDL's lookup of every entry point, its own and the engine's.
__attribute__((visibility("default"))) GlFunction glXGetProcAddressARB(const unsigned char* name) {
  const char* lacking = std::getenv("LACKING_GL_FUNCTION");
  if (lacking && std::strcmp(reinterpret_cast<const char*>(name), lacking) == 0) return nullptr;
  return glXGetProcAddress(name);
}
}
// NOLINTEND(readability-identifier-naming)
