#pragma once

// How a picture is cut into square textures, and which quads draw an area of it. Both are pure.

#include <optional>

namespace qlm::gl {

/// The side of the largest texture that the driver makes.
constexpr int kMaxTextureSize = 256;

enum class Tiling {
  kSingle,   ///< One tile, the whole picture.
  kColumns,  ///< Strips as high as the picture, stacked top to bottom in each texture.
  kBands,    ///< Strips as wide as the picture, side by side in each texture.
  kGrid,     ///< Square tiles, one per texture, row by row.
};

struct TilingPlan {
  Tiling mode;
  int texture_size;  ///< Every texture's side, a power of two.
  int tile_width;    ///< A strip's or tile's size; the last ones may be cut short by the picture.
  int tile_height;
  int strips_per_texture;  ///< 1 in a grid.
  int texture_count;
  int tiles_per_row;  ///< In a grid, for the index of a tile; else 1.
};

/// Cuts a picture of `width` x `height` so that strips share textures and no texture is larger than
/// `max_size`. @return Nothing for an empty picture.
std::optional<TilingPlan> PlanTiling(int width, int height, int max_size = kMaxTextureSize);

/// Where a pixel lies among a plan's textures.
struct Texel {
  int texture;
  int x;
  int y;
};

Texel Locate(const TilingPlan& plan, int x, int y);

/// Where one tile's piece of the picture goes in its texture, for uploading it.
struct TilePlace {
  int texture;
  int x;  ///< Within the texture.
  int y;
  int picture_x;  ///< The piece's corner within the picture, and its size.
  int picture_y;
  int width;
  int height;
};

/// Calls `place(const TilePlace&)` for every tile of a picture of `width` x `height`.
template <class Place>
void ForEachTile(const TilingPlan& plan, int width, int height, Place place);

/// One textured quad: a rectangle on the screen and the texture area that covers it.
struct Quad {
  int texture;
  float s0, t0, s1, t1;  ///< Texture coordinates of the top-left and bottom-right corners.
  int x0, y0, x1, y1;    ///< Screen coordinates of the same corners.
};

/// Calls `draw(const Quad&)` for each quad that shows the picture's area at (`sx`, `sy`) of `w` x
/// `h` at (`x`, `y`), in order; `draw` returns false to stop. The area must lie in the picture.
template <class Draw>
void ForEachQuad(const TilingPlan& plan, int sx, int sy, int w, int h, int x, int y, Draw draw);

}  // namespace qlm::gl

#include "media/gl/tiling_inl.h"
