#pragma once

#include <Quillmar/Api.h>
#include <Quillmar/VideoLayer.h>

/// Mirrors, scales and turns pictures.
///
/// Each effect takes the area `from` of `source` (null: all of it). With a `target` it draws there,
/// centred on where the unchanged area would lie with its corner at `to`, and gives the target.
/// Under the OpenGL renderer a picture that has textures is drawn onto the screen instead, and a
/// zoom there keeps its corner at `to`. Without a target an effect gives a new surface that the
/// caller frees. Null is a failure: no source, the source as its own target, an empty area, or a
/// size that no surface can have.
///
/// `smooth` asks for bilinear filtering, which pictures of 8 bits do not get.
class QUILLMAR_API Quillmar_IScreenFX {
 public:
  Quillmar_IScreenFX();
  ~Quillmar_IScreenFX();
  Quillmar_IScreenFX(const Quillmar_IScreenFX&) = delete;
  Quillmar_IScreenFX& operator=(const Quillmar_IScreenFX&) = delete;

  SDL_Surface* FlipLeftRight(SDL_Surface* source, const SDL_Rect* from, SDL_Surface* target,
                             SDL_Rect* to);
  SDL_Surface* FlipUpDown(SDL_Surface* source, const SDL_Rect* from, SDL_Surface* target,
                          SDL_Rect* to);

  /// A negative size, or factor, mirrors along that axis.
  SDL_Surface* ZoomToSize(SDL_Surface* source, const SDL_Rect* from, int smooth, int width,
                          int height, SDL_Surface* target, SDL_Rect* to);
  SDL_Surface* Zoom(SDL_Surface* source, const SDL_Rect* from, int smooth, double zoom_x,
                    double zoom_y, SDL_Surface* target, SDL_Rect* to);

  /// `angle` is in degrees, counter-clockwise. The corners of the result are transparent.
  SDL_Surface* RotoZoom(SDL_Surface* source, const SDL_Rect* from, int smooth, double angle,
                        double zoom, SDL_Surface* target, SDL_Rect* to);
  SDL_Surface* Rotate(SDL_Surface* source, const SDL_Rect* from, int smooth, double angle,
                      SDL_Surface* target, SDL_Rect* to);

  // ---- The kernels under the effects ----
  // They fill `to` of `target`, as far as that goes, from `from` of `source`. They check nothing:
  // both surfaces are locked and of the depth in the name, and `from` lies inside its surface.

  /// @return 0; or -1, with nothing written, when memory ran out.
  static int ZoomSurface32(const SDL_Surface* source, const SDL_Rect* from, SDL_Surface* target,
                           const SDL_Rect* to, int flip_x, int flip_y, int smooth);
  static int ZoomSurface8(const SDL_Surface* source, const SDL_Rect* from, SDL_Surface* target,
                          const SDL_Rect* to, int flip_x, int flip_y);

  /// The size that holds a turned and scaled area, and the angle's cosine and sine times `zoom`.
  static void RotoZoomSize(int width, int height, double angle, double zoom, int* result_width,
                           int* result_height, double* cosine, double* sine);

  /// `sine` and `cosine` are the angle's, times 65536 and divided by the zoom.
  /// Pixels that the source does not cover are left as they are. @return 1.
  static int RotoZoomSurface32(const SDL_Surface* source, const SDL_Rect* from, SDL_Surface* target,
                               const SDL_Rect* to, int sine, int cosine, int smooth);
  static int RotoZoomSurface8(const SDL_Surface* source, const SDL_Rect* from, SDL_Surface* target,
                              const SDL_Rect* to, int sine, int cosine);

 private:
  bool owns_primitives_;
};

extern QUILLMAR_API Quillmar_IScreenFX* IScreenFX;

/// Copies `count` pixels of 1 to 4 bytes each, the last one first.
QUILLMAR_API void Quillmar_CopyRowReversed(void* to, const void* from, int count, int pixel_size);
