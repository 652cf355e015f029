#pragma once

#include <Quillmar/Api.h>
#include <Quillmar/VideoLayer.h>

#include <memory>

namespace qlm {
struct TileState;
}

/// A picture with a position, drawn whole or as one cell of a grid.
/// It is loaded once; until then the getters give 0 and the rest does nothing.
class QUILLMAR_API Quillmar_CTile {
 public:
  Quillmar_CTile();
  ~Quillmar_CTile();
  Quillmar_CTile(const Quillmar_CTile&) = delete;
  Quillmar_CTile& operator=(const Quillmar_CTile&) = delete;

  /// Loads a block of `type` "TILE" or "TILB" from an open package, with or without the "2" of the
  /// current form. An old block is brought up to date in the package, if that can be written.
  /// @return 1, or 0.
  int Load(int dpf, const char* name, const char* type);

  /// Cuts the picture into cells, which must divide it evenly, or with `on` 0 stops doing so.
  /// @return 1 when this grid is now in use.
  int SetTileset(int on, int tile_width, int tile_height);

  /// Draws onto `target` (null: the screen). With a grid, `tile` counts its cells from 1, in rows.
  /// @return 1, or 0 when there was nothing to draw or to draw on.
  int Draw(SDL_Surface* target = nullptr, int tile = 0);

  void SetPosition(int x, int y);
  int GetX() const;
  int GetY() const;

  SDL_Surface* GetSurface() const;  ///< The whole picture, which stays the tile's.
  int GetWidth() const;             ///< Of the whole picture.
  int GetHeight() const;

 private:
  std::unique_ptr<qlm::TileState> state_;
};
