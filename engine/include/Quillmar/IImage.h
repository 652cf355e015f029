#pragma once

#include <Quillmar/Api.h>
#include <Quillmar/VideoLayer.h>

/// An image as its block describes it.
struct sHeaderIPF {
  Sint32 width;
  Sint32 height;
  Uint8 bpp;
  Sint32 alpha;     ///< 0 (transparent) to 255 (opaque).
  Sint32 colorkey;  ///< -1 for none.
  char name[32];
};

/// Loads plain pictures, in the screen's format when there is a screen.
///
/// Throughout the engine, a surface that was loaded without a colour key has 0xFFFFFFFF in its
/// `format->colorkey`.
class QUILLMAR_API Quillmar_IImage {
 public:
  Quillmar_IImage();
  ~Quillmar_IImage();
  Quillmar_IImage(const Quillmar_IImage&) = delete;
  Quillmar_IImage& operator=(const Quillmar_IImage&) = delete;

  /// Loads the "IMG" block `name` from an open package. Pictures of 8 bits keep their palette.
  /// @return A new surface that the caller frees; or null, with `info` untouched, when the block is
  /// missing or damaged.
  SDL_Surface* Load(int dpf, const char* name, sHeaderIPF* info = nullptr);

  /// The same, by the package's path.
  SDL_Surface* Load(const char* dpf_path, const char* name, sHeaderIPF* info = nullptr);

  /// Decodes a PNG file in memory. @return A new surface without a colour key, or null.
  SDL_Surface* LoadPNG(const char* data, int size);
};

extern QUILLMAR_API Quillmar_IImage* IImage;

/// 1 when there is a screen and `surface` differs from it in format or in kind of memory, else 0.
QUILLMAR_API int Quillmar_NeedsDisplayFormat(const SDL_Surface* surface);

/// SDL_BlitSurface that survives the loss of video memory: it then refills `source` from `pixels`,
/// if given, and blits again. @return The result of the first blit.
QUILLMAR_API int Quillmar_Blit(SDL_Surface* source, SDL_Rect* from, SDL_Surface* target,
                               SDL_Rect* to, const void* pixels);
