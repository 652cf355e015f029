#pragma once

#include <Quillmar/Api.h>
#include <Quillmar/VideoLayer.h>

/// Lines, boxes and single pixels. Colours are pixel values, as SDL_MapRGB gives them.
/// Drawing keeps the software cursor intact, unless the caller has locked the screen.
class QUILLMAR_API Quillmar_IPrimitives {
 public:
  Quillmar_IPrimitives();
  ~Quillmar_IPrimitives();
  Quillmar_IPrimitives(const Quillmar_IPrimitives&) = delete;
  Quillmar_IPrimitives& operator=(const Quillmar_IPrimitives&) = delete;

  /// Lines that include both ends, the lower one first. @return What SDL_FillRect gives.
  int HLine(SDL_Surface* surface, int x1, int x2, int y, Uint32 color);
  int VLine(SDL_Surface* surface, int x, int y1, int y2, Uint32 color);

  /// The outline of a box that includes both corners.
  void Rectangle(SDL_Surface* surface, int x1, int y1, int x2, int y2, Uint32 color);

  /// Lock and unlock a surface, if it is one that needs it.
  void Lock(SDL_Surface* surface);
  void Unlock(SDL_Surface* surface);

  /// Sets a pixel inside the clip rectangle. With `lock` 0 the caller has called Lock.
  void PutPixel(SDL_Surface* surface, int x, int y, Uint32 color, char lock);

  /// Reads a pixel; 0 outside the surface.
  Uint32 GetPixel(SDL_Surface* surface, int x, int y, char lock);
};

extern QUILLMAR_API Quillmar_IPrimitives* IPrimitives;
