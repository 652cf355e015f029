#pragma once

// The templates of tiling.h.

#include <algorithm>
#include <cmath>

namespace qlm::gl {

template <class Place>
void ForEachTile(const TilingPlan& plan, int width, int height, Place place) {
  const int size = plan.texture_size;
  int texture = -1;
  if (plan.mode == Tiling::kGrid) {
    for (int y = 0; y < height; y += plan.tile_height) {
      for (int x = 0; x < width; x += plan.tile_width) {
        place(TilePlace{++texture, 0, 0, x, y, std::min(plan.tile_width, width - x),
                        std::min(plan.tile_height, height - y)});
      }
    }
  } else if (plan.mode == Tiling::kBands) {
    for (int y = 0, offset = size; y < height; y += plan.tile_height, offset += plan.tile_width) {
      if (offset + plan.tile_width > size) offset = 0, ++texture;
      place(TilePlace{texture, offset, 0, 0, y, plan.tile_width,
                      std::min(plan.tile_height, height - y)});
    }
  } else {
    for (int x = 0, offset = size; x < width; x += plan.tile_width, offset += plan.tile_height) {
      if (offset + plan.tile_height > size) offset = 0, ++texture;
      place(TilePlace{texture, 0, offset, x, 0, std::min(plan.tile_width, width - x),
                      plan.tile_height});
    }
  }
}

namespace detail {

/// One axis of a strip or tile that a span crosses: its texture coordinates, from `start` to `end`
/// in units of the texture size, and where its two ends fall on the screen.
struct Cut {
  float from;
  float to;
  int first;
  int last;
};

/// The part of the span [`start`, `end`) (in texture units) that lies in cell `cell`, drawn from
/// `origin` to `origin + length` on the screen.
inline Cut CutAt(float start, float end, int cell, int origin, int length, int size) {
  Cut cut{start - static_cast<float>(cell), end - static_cast<float>(cell), origin,
          origin + length};
  if (cut.from < 0) {
    cut.first = static_cast<int>(static_cast<float>(origin) - static_cast<float>(size) * cut.from);
    cut.from = 0;
  }
  if (cut.to > 1) {
    cut.last = static_cast<int>(static_cast<float>(origin + length) -
                                static_cast<float>(size) * (cut.to - 1));
    cut.to = 1;
  }
  return cut;
}

/// Draws the strips that the span from `start` of `length` pixels crosses, for columns and bands
/// alike: for columns the span runs along x, and `across_from` and `across_to` are the texture
/// coordinates of the area's top and bottom within a strip (for bands, its left and right).
template <class Draw>
void ForEachStrip(const TilingPlan& plan, int start, int length, int origin, float across_from,
                  float across_to, int strip_breadth, Draw draw) {
  const float q = 1.0F / static_cast<float>(plan.texture_size);
  const float step = static_cast<float>(strip_breadth) * q;  // How far apart strips lie.
  const float first = static_cast<float>(start) * q;
  const float last = static_cast<float>(start + length) * q;
  const int strip = static_cast<int>(std::floor(first));
  int texture = strip / plan.strips_per_texture;
  if (texture >= plan.texture_count) return;
  float offset = static_cast<float>(strip % plan.strips_per_texture) * step;
  for (int s = strip; static_cast<float>(s) < last; ++s, offset += step) {
    const Cut cut = CutAt(first, last, s, origin, length, plan.texture_size);
    if (offset + step > 1) {
      if (++texture >= plan.texture_count) return;
      offset = 0;
    }
    if (!draw(texture, cut, offset + across_from, offset + across_to)) return;
  }
}

}  // namespace detail

template <class Draw>
void ForEachQuad(const TilingPlan& plan, int sx, int sy, int w, int h, int x, int y, Draw draw) {
  using detail::Cut;
  const float q = 1.0F / static_cast<float>(plan.texture_size);
  const auto at = [q](int pixels) { return static_cast<float>(pixels) * q; };

  switch (plan.mode) {
    case Tiling::kSingle:
      draw(Quad{0, at(sx), at(sy), at(sx + w), at(sy + h), x, y, x + w, y + h});
      return;
    case Tiling::kColumns:
      detail::ForEachStrip(plan, sx, w, x, at(sy), at(sy + h), plan.tile_height,
                           [&](int texture, const Cut& cut, float top, float bottom) {
                             return draw(Quad{texture, cut.from, top, cut.to, bottom, cut.first, y,
                                              cut.last, y + h});
                           });
      return;
    case Tiling::kBands:
      detail::ForEachStrip(plan, sy, h, y, at(sx), at(sx + w), plan.tile_width,
                           [&](int texture, const Cut& cut, float left, float right) {
                             return draw(Quad{texture, left, cut.from, right, cut.to, x, cut.first,
                                              x + w, cut.last});
                           });
      return;
    case Tiling::kGrid: {
      const float top = at(sy);
      const float bottom = at(sy + h);
      const float left = at(sx);
      const float right = at(sx + w);
      const int first_row = static_cast<int>(std::floor(top));
      const int first_column = static_cast<int>(std::floor(left));
      for (int row = first_row; static_cast<float>(row) < bottom; ++row) {
        const Cut down = detail::CutAt(top, bottom, row, y, h, plan.texture_size);
        for (int column = first_column; static_cast<float>(column) < right; ++column) {
          const Cut across = detail::CutAt(left, right, column, x, w, plan.texture_size);
          const int texture = column + plan.tiles_per_row * row;
          if (texture >= plan.texture_count) return;
          if (!draw(Quad{texture, across.from, down.from, across.to, down.to, across.first,
                         down.first, across.last, down.last})) {
            return;
          }
        }
      }
      return;
    }
  }
}

}  // namespace qlm::gl
