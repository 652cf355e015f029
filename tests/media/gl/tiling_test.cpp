/*
 * Checks how a picture is cut into tiles that share textures, without drawing anything. PlanTiling
 * gives a plan, and ForEachTile, Locate and ForEachQuad are then held against each other on that
 * plan: a pixel must be uploaded where Locate finds it and sampled from there by the quads. Both
 * property tests count the visits to a pixel in a grid indexed by Cell and demand exactly one,
 * which catches gaps and overlaps alike.
 */
#include "media/gl/tiling.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace qlm::gl {
namespace {

using ::testing::FieldsAre;

/// The index of (x, y) in a row-major grid `width` wide.
std::size_t Cell(int x, int y, int width) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
         static_cast<std::size_t>(x);
}

TEST(Tiling, WidePicturesShareTexturesBetweenTheirStrips) {
  // For 257x10 and textures of 64, five columns are needed, since 4 * 64 = 256 leaves one pixel
  // over. 64 / 10 = 6 of them stack in a texture, so one texture is enough. 640x480 becomes a grid
  // of 3 by 2 tiles, which do not share and need six.
  const struct {
    int width, height;
    Tiling mode;
    int size, tile_width, tile_height, per_texture, count;
  } cases[] = {
      {100, 50, Tiling::kSingle, 128, 100, 50, 2, 1},
      {640, 100, Tiling::kColumns, 256, 256, 100, 2, 2},
      {100, 640, Tiling::kBands, 256, 100, 256, 2, 2},
      {257, 10, Tiling::kColumns, 64, 64, 10, 6, 1},
      {300, 200, Tiling::kColumns, 256, 256, 200, 1, 2},
      {256, 256, Tiling::kSingle, 256, 256, 256, 1, 1},
      {640, 480, Tiling::kGrid, 256, 256, 256, 1, 6},
      {1, 1, Tiling::kSingle, 1, 1, 1, 1, 1},
  };
  for (const auto& [width, height, mode, size, tile_width, tile_height, per, count] : cases) {
    const std::optional<TilingPlan> plan = PlanTiling(width, height);
    ASSERT_TRUE(plan) << width << "x" << height;
    EXPECT_THAT(*plan, FieldsAre(mode, size, tile_width, tile_height, per, count, ::testing::_))
        << width << "x" << height;
  }
  EXPECT_EQ(PlanTiling(0, 10), std::nullopt);
  EXPECT_EQ(PlanTiling(10, 0), std::nullopt);
}

/// Pictures of every mode, with odd sizes and strips that end short.
constexpr int kSizes[][2] = {{5, 3},    {257, 10},  {10, 257},  {640, 100},
                             {97, 700}, {300, 280}, {513, 257}, {7, 600}};

TEST(Tiling, EveryPixelIsUploadedWhereItIsLookedFor) {
  for (const auto& size : kSizes) {
    const int width = size[0];
    const int height = size[1];
    const TilingPlan plan = *PlanTiling(width, height);
    // The index of the first cell below the grid is also its number of cells, width * height.
    std::vector<int> uploads(Cell(0, height, width));
    ForEachTile(plan, width, height, [&](const TilePlace& tile) {
      // A failed ASSERT returns from this callback and not from the test, so the remaining tiles
      // are still visited.
      ASSERT_LT(tile.texture, plan.texture_count);
      ASSERT_LE(tile.x + tile.width, plan.texture_size);
      ASSERT_LE(tile.y + tile.height, plan.texture_size);
      for (int y = 0; y < tile.height; ++y) {
        for (int x = 0; x < tile.width; ++x) {
          const Texel texel = Locate(plan, tile.picture_x + x, tile.picture_y + y);
          ASSERT_THAT(texel, FieldsAre(tile.texture, tile.x + x, tile.y + y))
              << width << "x" << height;
          ++uploads[Cell(tile.picture_x + x, tile.picture_y + y, width)];
        }
      }
    });
    EXPECT_EQ(std::ranges::count(uploads, 1), width * height) << width << "x" << height;
  }
}

TEST(Tiling, QuadsCoverTheAreaOnceFromTheTexelsThatHoldIt) {
  // Default-seeded, so a failing rectangle comes back on the next run.
  std::mt19937 random;
  for (const auto& picture : kSizes) {
    const int width = picture[0];
    const int height = picture[1];
    const TilingPlan plan = *PlanTiling(width, height);
    const auto size = static_cast<float>(plan.texture_size);
    for (int round = 0; round < 50; ++round) {
      const int sx = static_cast<int>(random() % static_cast<unsigned>(width));
      const int sy = static_cast<int>(random() % static_cast<unsigned>(height));
      // At least 1 and at most what is left of the picture: with width 5 and sx 4 it is 1.
      const int w = 1 + static_cast<int>(random() % static_cast<unsigned>(width - sx));
      const int h = 1 + static_cast<int>(random() % static_cast<unsigned>(height - sy));
      const int x = static_cast<int>(random() % 100) - 50;
      const int y = static_cast<int>(random() % 100) - 50;
      std::vector<int> covered(Cell(0, h, w));
      ForEachQuad(plan, sx, sy, w, h, x, y, [&](const Quad& quad) {
        // One texel per pixel, without scaling. Exact comparison of floats relies on texture sizes
        // that are powers of two, like those in the table above.
        EXPECT_EQ((quad.s1 - quad.s0) * size, static_cast<float>(quad.x1 - quad.x0));
        EXPECT_EQ((quad.t1 - quad.t0) * size, static_cast<float>(quad.y1 - quad.y0));
        // Maps the quad's corner from the target back to the picture: with sx 3 and x -10, a quad
        // starting at -10 shows picture column 3.
        const Texel corner = Locate(plan, sx + quad.x0 - x, sy + quad.y0 - y);
        EXPECT_THAT(corner, FieldsAre(quad.texture, static_cast<int>(quad.s0 * size),
                                      static_cast<int>(quad.t0 * size)))
            << width << "x" << height << " from " << sx << "," << sy;
        for (int row = quad.y0; row < quad.y1; ++row) {
          for (int column = quad.x0; column < quad.x1; ++column) {
            ++covered[Cell(column - x, row - y, w)];
          }
        }
        return true;
      });
      ASSERT_EQ(std::ranges::count(covered, 1), w * h)
          << width << "x" << height << " from " << sx << "," << sy << " of " << w << "x" << h;
    }
  }
}

}  // namespace
}  // namespace qlm::gl
