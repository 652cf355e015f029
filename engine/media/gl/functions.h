#pragma once

// The OpenGL entry points that the driver needs, found by name in the library that SDL loaded.

#include <SDL.h>
#include <SDL_opengl.h>

namespace qlm::gl {

// Every entry point the driver requires, in the order they are looked up. Not all are called, but a
// library that lacks any of them is not one that the driver was made for.
// clang-format off
#define QLM_GL_FUNCTIONS(X)                                                                        \
  X(Begin) X(BindTexture) X(BlendFunc) X(Clear) X(ClearColor) X(Color3ub) X(Color4f) X(Color4ub)   \
  X(CopyTexImage2D) X(DeleteTextures) X(Disable) X(DrawBuffer) X(DrawPixels) X(Enable) X(End)      \
  X(Finish) X(Flush) X(GenTextures) X(GetError) X(GetIntegerv) X(GetString) X(GetTexImage)         \
  X(GetTexLevelParameteriv) X(Hint) X(LineWidth) X(LoadIdentity) X(MatrixMode) X(Ortho)            \
  X(PixelStorei) X(PopAttrib) X(PopClientAttrib) X(PopMatrix) X(PushAttrib) X(PushClientAttrib)    \
  X(PushMatrix) X(ReadPixels) X(Rotated) X(Rotatef) X(Scalef) X(ShadeModel) X(TexCoord2f)          \
  X(TexEnvf) X(TexImage2D) X(TexParameterf) X(TexParameteri) X(TexSubImage2D) X(Translated)        \
  X(Translatef) X(Vertex2f) X(Vertex2i) X(Vertex3f) X(Viewport)
// clang-format on

/// The entry points, each named as OpenGL names it without the "gl".
struct Functions {
// NOLINTNEXTLINE(bugprone-macro-parentheses): a declaration's name takes none.
#define QLM_GL_MEMBER(name) decltype(&::gl##name) name = nullptr;
  QLM_GL_FUNCTIONS(QLM_GL_MEMBER)
#undef QLM_GL_MEMBER
};

/// How entry points are found: SDL_GL_GetProcAddress, unless a test puts another in its place.
extern void* (*find_function)(const char* name);

/// Fills `table` from the current library.
/// @return False, with SDL's error text naming the first entry point that is missing; the table is
/// then unusable.
bool LoadFunctions(Functions& table);

/// Whether the library that SDL opens for the next window has every entry point. SDL looks up some
/// of them itself as it opens the window, and fails in its own words on one that is missing, or on
/// today's SDL calls it unchecked; so the library is looked at before, as LoadFunctions does.
/// A library that cannot be opened yet passes: the window fails then, as SDL says.
bool LibraryHasFunctions();

}  // namespace qlm::gl
