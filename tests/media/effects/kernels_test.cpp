// The kernels against the plainest possible statement of their arithmetic, pixel by pixel.

#include <Quillmar/IScreenFX.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "media/effects/zoom_rows.h"
#include "media/surface.h"
#include "support/pictures.h"

namespace qlm::test {
namespace {

using Kernels = Quillmar_IScreenFX;

// Blends four pixels, given as upper left, upper right, lower left and lower right, by fractions
// of 65536. Each shift rounds down, also below zero, so the order of the steps decides the last
// bit: halfway from 10 to 13 gives 11, and halfway from 13 to 10 gives -3 * 32768 >> 16 = -2, thus
// 11 again, while halfway from 20 to 13 gives 16.
Uint32 Filter(const std::array<Uint32, 4>& square, int across, int down) {
  Uint32 result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const auto channel = [&](std::size_t i) { return static_cast<int>(square[i] >> shift & 0xFF); };
    const int upper = ((channel(1) - channel(0)) * across >> 16) + channel(0);
    const int lower = ((channel(3) - channel(2)) * across >> 16) + channel(2);
    result |= static_cast<Uint32>(((lower - upper) * down >> 16) + upper) << shift;
  }
  return result;
}

/// A random area of a source, and one of a target that may reach beyond it.
class KernelCase : public ::testing::Test {
 protected:
  int Random(int lowest, int highest) {
    return std::uniform_int_distribution(lowest, highest)(random_);
  }

  SDL_Rect RandomRect(int longest) {
    // A quarter of the sides are forced to one pixel, the length at which there is no neighbour to
    // blend with.
    const auto side = [&] { return static_cast<Uint16>(Random(0, 3) ? Random(1, longest) : 1); };
    return {static_cast<Sint16>(Random(0, 3)), static_cast<Sint16>(Random(0, 3)), side(), side()};
  }

  // Makes a new case. `actual` and `expected` must begin with equal pixels, because Matches also
  // compares those that the kernel leaves alone. Only 32-bit cases can be smooth, and an area of
  // up to 150 pixels can reach past the target's 140.
  void Shuffle() {
    depth = Random(0, 3) ? 32 : 8;
    smooth = depth == 32 && Random(0, 1);
    from = RandomRect(40);
    to = RandomRect(150);
    source = Noise(from.x + from.w, from.y + from.h, depth);  // Reading beyond it is caught.
    actual = Noise(140, 140, depth);
    expected = Noise(140, 140, depth);
  }

  Uint32 P(int x, int y) const { return ReadPixel(*source, from.x + x, from.y + y); }

  /// Compares with a target in which `pixel` has decided on each pixel of the area.
  template <class Pixel>
  bool Matches(Pixel pixel) {
    // Stops at the target's edge, as the kernel has to. An empty value keeps the pixel that was
    // there. The whole surface is compared in the end, so a write outside the area is noticed as
    // well.
    for (int y = 0; y < to.h && to.y + y < expected->h; ++y) {
      for (int x = 0; x < to.w && to.x + x < expected->w; ++x) {
        const std::optional<Uint32> value = pixel(x, y);
        if (value) WritePixel(*expected, to.x + x, to.y + y, *value);
      }
    }
    return PixelBytes(*actual) == PixelBytes(*expected);
  }

  /// The neighbours of a source position from -1 up to the last pixel.
  std::array<Uint32, 4> Neighbours(int x, int y) const {
    const int w = from.w - 1;
    const int h = from.h - 1;
    if (x >= 0 && x < w && y >= 0 && y < h)
      return {P(x, y), P(x + 1, y), P(x, y + 1), P(x + 1, y + 1)};
    // Corners come before edges, because the edge cases below read the next pixel along the edge,
    // which a corner does not have. An area of a single pixel always ends here.
    if ((x == -1 || x == w) && (y == -1 || y == h)) {
      const Uint32 corner = P(std::max(x, 0), std::max(y, 0));
      return {corner, corner, corner, corner};
    }
    // The four edges do not mirror each other: the left one repeats its pixel three times, while
    // the right one blends straight down. The comparison is byte for byte, so each is spelled out.
    if (x == -1) return {P(0, y), P(0, y), P(0, y), P(0, y + 1)};
    if (y == -1) return {P(x, 0), P(x, 0), P(x, 0), P(x + 1, 0)};
    if (x == w) return {P(w, y), P(w, y), P(w, y + 1), P(w, y + 1)};
    return {P(x, h), P(x + 1, h), P(x + 1, h), P(x + 1, h)};
  }

  int depth = 0;
  bool smooth = false;
  SDL_Rect from{};
  SDL_Rect to{};
  SurfacePtr source;
  SurfacePtr actual;
  SurfacePtr expected;

 private:
  std::mt19937 random_;
};

TEST_F(KernelCase, ScalingIsExact) {
  for (int round = 0; round < 600; ++round) {
    Shuffle();
    const int flip_x = Random(0, 1);
    const int flip_y = Random(0, 1);
    ASSERT_EQ(depth == 8
                  ? Kernels::ZoomSurface8(source.get(), &from, actual.get(), &to, flip_x, flip_y)
                  : Kernels::ZoomSurface32(source.get(), &from, actual.get(), &to, flip_x, flip_y,
                                           smooth),
              0);

    // Source pixels per target pixel, in 65536ths. Smooth scaling spans one pixel less, so that
    // the last position still has a right neighbour. From 40 to 80 pixels the step is 39 * 65536 /
    // 80 = 31948, and column 79 falls at 79 * 31948 >> 16 = 38, beside the last pixel, 39.
    const auto step_x = static_cast<int>((from.w - smooth) * 65536.0 / to.w);
    const auto step_y = static_cast<int>((from.h - smooth) * 65536.0 / to.h);
    const auto at = [&](int x, int y) {
      // Limits first and mirrors afterwards, so a neighbour past the end repeats the last pixel in
      // reading order, which is the area's first column when flipped.
      x = std::min(x, from.w - 1);
      y = std::min(y, from.h - 1);
      return P(flip_x ? from.w - 1 - x : x, flip_y ? from.h - 1 - y : y);
    };
    ASSERT_TRUE(Matches([&](int column, int row) {
      const int x = column * step_x >> 16;
      const int y = row * step_y >> 16;
      return !smooth ? at(x, y)
                     : Filter({at(x, y), at(x + 1, y), at(x, y + 1), at(x + 1, y + 1)},
                              column * step_x & 0xFFFF, row * step_y & 0xFFFF);
    })) << round;
  }
}

TEST_F(KernelCase, RotationIsExact) {
  for (int round = 0; round < 1000; ++round) {
    Shuffle();
    // Half of the rounds take any whole degree and half a multiple of 90, where sine or cosine
    // becomes exactly 0 once it is cut to an integer.
    const double angle = (Random(0, 1) ? Random(0, 359) : 90 * Random(0, 3)) * M_PI / 180;
    // The inverse of the zoom, which is 1 or from 0.2 to 6: at zoom 2 each target pixel moves half
    // a source pixel, 32768.
    const double steps = 65536.0 / (Random(0, 1) ? 1 : Random(2, 60) / 10.0);
    const auto sine = static_cast<int>(std::sin(angle) * steps);
    const auto cosine = static_cast<int>(std::cos(angle) * steps);
    ASSERT_EQ(depth == 8
                  ? Kernels::RotoZoomSurface8(source.get(), &from, actual.get(), &to, sine, cosine)
                  : Kernels::RotoZoomSurface32(source.get(), &from, actual.get(), &to, sine, cosine,
                                               smooth),
              1);

    const int cx = to.w / 2;
    const int cy = to.h / 2;
    ASSERT_TRUE(Matches([&](int column, int row) -> std::optional<Uint32> {
      // Turns about the middle of both areas. Without rotation or zoom this is (from.w - to.w) *
      // 32768 + column * 65536: a source 10 wide in a target 20 wide starts at column 5, where the
      // sum is 0.
      const int sx =
          cx * (65536 - cosine) + sine * (cy - row) + (from.w - to.w) * 32768 + column * cosine;
      const int sy =
          cy * 65536 - cx * sine - cosine * (cy - row) + (from.h - to.h) * 32768 + column * sine;
      const int x = sx >> 16;
      const int y = sy >> 16;
      // Smooth drawing accepts position -1 too, the blend just before the first pixel, for which
      // Neighbours has its own cases. Anything further out leaves the target as it was.
      if (x < -smooth || x >= from.w || y < -smooth || y >= from.h) return std::nullopt;
      return smooth ? Filter(Neighbours(x, y), sx & 0xFFFF, sy & 0xFFFF) : P(x, y);
    })) << round;
  }
}

/// Random pixels in memory of just the size that they take, so that reading beyond them is caught.
class Pixels {
 public:
  // The last row is given only the bytes of its pixels, without padding: 10 pixels by 3 rows of 8
  // bits at pitch 12 take 12 * 2 + 10 = 34 bytes.
  Pixels(std::mt19937& random, int width, int height, int depth, int pitch)
      : bytes_(static_cast<std::size_t>(pitch * (height - 1) + width * depth / 8)) {
    std::ranges::generate(bytes_, random);
    surface_.reset(
        SDL_CreateRGBSurfaceFrom(bytes_.data(), width, height, depth, pitch, 0, 0, 0, 0));
  }

  // The surface only borrows its pixels, so a copy needs a new surface over its own bytes; sharing
  // the old one would let one run write into another's target.
  Pixels(const Pixels& other) : bytes_(other.bytes_) {
    const SDL_Surface& model = *other.surface_;
    surface_.reset(SDL_CreateRGBSurfaceFrom(bytes_.data(), model.w, model.h,
                                            model.format->BitsPerPixel, model.pitch, 0, 0, 0, 0));
  }

  Pixels& operator=(const Pixels&) = delete;

  SDL_Surface& surface() const { return *surface_; }
  const std::vector<Uint8>& bytes() const { return bytes_; }

 private:
  // Declared before the surface that points into it, so that it is destroyed after it.
  std::vector<Uint8> bytes_;
  SurfacePtr surface_;
};

/// The loops of the processor's vector unit against the plain ones, on areas of any shape: one
/// pixel wide or high, of a width that fills no whole register, scaled up or down, mirrored,
/// reaching past the target's edges, in rows with padding.
TEST(ZoomLoops, GiveThePlainLoopsBytes) {
  std::mt19937 random(1);
  const auto number = [&](int lowest, int highest) {
    return std::uniform_int_distribution(lowest, highest)(random);
  };
  const auto side = [&](int longest) { return number(0, 4) == 0 ? 1 : number(1, longest); };
  // Rows of 32 bits are padded by whole pixels, which keeps them aligned to 4 bytes; rows of 8
  // bits take any padding from 0 to 5.
  const auto pitch = [&](int width, int depth) {
    const int bytes = width * depth / 8;
    return depth == 8 ? bytes + number(0, 5) : bytes + 4 * number(0, 2);
  };

  for (int round = 0; round < 3000; ++round) {
    const int depth = number(0, 2) ? 32 : 8;
    const bool smooth = depth == 32 && number(0, 1);
    const bool flip_x = number(0, 1);
    const bool flip_y = number(0, 1);
    const SDL_Rect from = {static_cast<Sint16>(number(0, 5)), static_cast<Sint16>(number(0, 5)),
                           static_cast<Uint16>(side(70)), static_cast<Uint16>(side(70))};
    // Near the same size, some groups of neighbouring pixels of the result lie further apart in
    // the source than others.
    const auto scaled = [&](int length) {
      switch (number(0, 4)) {
        case 0:
          return 1;
        case 1:
          // Slightly smaller than the source: a length of 50 becomes 44 to 50.
          return std::max(1, length - number(0, length / 10 + 1));
        default:
          return number(1, 4 * length + 9);
      }
    };
    const SDL_Rect to = {static_cast<Sint16>(number(0, 5)), static_cast<Sint16>(number(0, 5)),
                         static_cast<Uint16>(scaled(from.w)), static_cast<Uint16>(scaled(from.h))};

    const int source_width = from.x + from.w + number(0, 1);
    const int source_height = from.y + from.h + number(0, 1);
    const Pixels source(random, source_width, source_height, depth, pitch(source_width, depth));
    // The target can be narrower than the area, or end before the area even begins, so the loops
    // also have to cope with a cut that leaves nothing to draw.
    const int target_width = number(1, to.x + to.w + 5);
    const int target_height = number(1, to.y + to.h + 5);
    const Pixels target(random, target_width, target_height, depth, pitch(target_width, depth));

    const auto zoom = [&](const ZoomRows& rows) {
      // Each set of loops gets a fresh copy of the same target, so leftover pixels and row padding
      // are compared too.
      Pixels result = target;
      const int status = depth == 8 ? ZoomPixels8(rows, source.surface(), from, result.surface(),
                                                  to, flip_x, flip_y)
                                    : ZoomPixels32(rows, source.surface(), from, result.surface(),
                                                   to, flip_x, flip_y, smooth);
      EXPECT_EQ(status, 0);
      return result.bytes();
    };
    const std::vector<Uint8> expected = zoom(kPlainZoomRows);
    const auto all_rows = ZoomRowsOfThisProcessor();
    // Starts at 1, past the list's first entry; with a single entry there is nothing to compare.
    for (std::size_t rows = 1; rows < all_rows.size(); ++rows) {
      ASSERT_EQ(zoom(*all_rows[rows]), expected)
          << "round " << round << ", loops " << rows << ": " << depth << " bits"
          << (smooth ? ", smooth" : "") << ", " << from.w << "x" << from.h << " to " << to.w << "x"
          << to.h;
    }
  }
}

}  // namespace
}  // namespace qlm::test
