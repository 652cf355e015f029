/*
 * Chooses how a picture is cut into square textures and finds a pixel's place in them. PlanTiling
 * fixes the mode and sizes and Locate reads them back, so both must agree on how strips are
 * stacked and grid tiles numbered.
 */
#include "media/gl/tiling.h"

#include <algorithm>
#include <bit>

namespace qlm::gl {
namespace {

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

/// The strip length that keeps both the count of strips and their waste small: the first minimum
/// of max(big / k, k * small) over k = 2, 3, ...
int StripLength(int big, int small) {
  int best = big;
  // For 640 x 32 the lengths are 320, 213, 160 and 160, so 160 is returned at k = 5. The growing k
  // * small ends the loop.
  for (int k = 2;; ++k) {
    const int length = std::max(big / k, k * small);
    if (length >= best) return best;
    best = length;
  }
}

}  // namespace

std::optional<TilingPlan> PlanTiling(int width, int height, int max_size) {
  if (width <= 0 || height <= 0) return std::nullopt;
  const int big = std::max(width, height);
  const int small = std::min(width, height);
  const bool tall = height > width;

  // A strip's breadth must fit in a texture. Here even the shorter side does not, so 600 x 300 at
  // 256 becomes 3 x 2 tiles.
  if (small > max_size) {
    const int per_row = CeilDiv(width, max_size);
    return TilingPlan{.mode = Tiling::kGrid,
                      .texture_size = max_size,
                      .tile_width = max_size,
                      .tile_height = max_size,
                      .strips_per_texture = 1,
                      .texture_count = per_row * CeilDiv(height, max_size),
                      .tiles_per_row = per_row};
  }

  const int size = static_cast<int>(
      std::bit_ceil(static_cast<unsigned>(std::min(StripLength(big, small), max_size))));
  const int strips = CeilDiv(big, size);
  // At least 1, because size is never below small. 640 x 32 gets size 256: 3 strips, 8 to a
  // texture, so one texture.
  const int per_texture = size / small;
  TilingPlan plan{.mode = Tiling::kSingle,
                  .texture_size = size,
                  .tile_width = width,
                  .tile_height = height,
                  .strips_per_texture = per_texture,
                  .texture_count = CeilDiv(strips, per_texture),
                  .tiles_per_row = 1};
  if (strips > 1 && tall) {
    plan.mode = Tiling::kBands;
    plan.tile_height = size;
  } else if (strips > 1) {
    plan.mode = Tiling::kColumns;
    plan.tile_width = size;
  }
  return plan;
}

Texel Locate(const TilingPlan& plan, int x, int y) {
  const int size = plan.texture_size;
  const int per = plan.strips_per_texture;
  switch (plan.mode) {
    case Tiling::kSingle:
      break;
    case Tiling::kColumns: {
      // In the 640 x 32 plan, pixel (600, 10) lies in strip 2, at (88, 74) of texture 0.
      const int strip = x / size;
      return {strip / per, x - strip * size, y + strip % per * plan.tile_height};
    }
    case Tiling::kBands: {
      const int band = y / size;
      return {band / per, x + band % per * plan.tile_width, y - band * size};
    }
    case Tiling::kGrid:
      return {x / size + plan.tiles_per_row * (y / size), x % size, y % size};
  }
  return {0, x, y};
}

}  // namespace qlm::gl
