// The rotating kernels. They walk the result row by row and look up where each pixel comes from.

#include <Quillmar/IScreenFX.h>

#include <array>
#include <cmath>
#include <cstring>

#include "media/effects/kernel.h"

namespace qlm {
namespace {

/// One source coordinate along a row of the result.
struct Track {
  std::int64_t start;
  std::int64_t step;

  std::int64_t At(int column) const { return start + column * step; }

  /// The first of `columns` columns at which the track has reached `limit`, coming from its side.
  int Crossing(std::int64_t limit, int columns) const {
    if (step == 0) return start >= limit ? 0 : columns;
    const std::int64_t distance = step > 0 ? limit - start : start - limit + 1;
    const std::int64_t steps = (distance + std::abs(step) - 1) / std::abs(step);
    return static_cast<int>(std::clamp<std::int64_t>(steps, 0, columns));
  }
};

/// The stretch of a row of the result that shows the source.
struct Stretch {
  Track x;
  Track y;
  int begin;
  int end;

  /// Keeps the columns at which `track` lies from the pixel `low` up to, but without, `high`.
  void Limit(const Track& track, int low, int high) {
    const int at_low = track.Crossing(low * kOne, end);
    const int at_high = track.Crossing(high * kOne, end);
    begin = std::max(begin, std::min(at_low, at_high));
    end = std::max(at_low, at_high);
  }
};

/// Calls `draw` with each row of the result and its stretch.
/// @param margin How many pixels left of and above the source still count as its edge.
template <class Pixel, class Draw>
void ForEachRow(const SDL_Rect& from, SDL_Surface& target, const SDL_Rect& to, std::int64_t sine,
                std::int64_t cosine, int margin, Draw draw) {
  const View<Pixel> result(target, to);
  const std::int64_t centre_x = to.w / 2;
  const std::int64_t centre_y = to.h / 2;
  const std::int64_t source_centre_x = centre_x * kOne + (from.w - to.w) * kOne / 2;
  const std::int64_t source_centre_y = centre_y * kOne + (from.h - to.h) * kOne / 2;

  for (int row = 0; row < result.height; ++row) {
    const std::int64_t below = row - centre_y;
    Stretch stretch = {.x = {source_centre_x - centre_x * cosine - below * sine, cosine},
                       .y = {source_centre_y - centre_x * sine + below * cosine, sine},
                       .begin = 0,
                       .end = result.width};
    stretch.Limit(stretch.x, -margin, from.w);
    stretch.Limit(stretch.y, -margin, from.h);
    draw(result[row], stretch);
  }
}

template <class Pixel>
void RotateNearest(const SDL_Surface& surface, const SDL_Rect& from, SDL_Surface& target,
                   const SDL_Rect& to, int sine, int cosine) {
  const View<Pixel> source(surface, from);
  ForEachRow<Pixel>(from, target, to, sine, cosine, 0, [source](Pixel* row, Stretch stretch) {
    for (int column = stretch.begin; column < stretch.end; ++column) {
      row[column] =
          source[stretch.y.At(column) >> kFractionBits][stretch.x.At(column) >> kFractionBits];
    }
  });
}

struct Square {
  Uint32 upper_left, upper_right, lower_left, lower_right;
};

/// The four pixels to filter in the band, one pixel wide, along the source's edges.
Square AtEdge(const View<Uint32>& source, std::int64_t x, std::int64_t y) {
  const int right = source.width - 1;
  const int bottom = source.height - 1;
  const auto at = [&](std::int64_t dx, std::int64_t dy) {
    return source[std::clamp<std::int64_t>(y + dy, 0, bottom)]
                 [std::clamp<std::int64_t>(x + dx, 0, right)];
  };
  const Uint32 own = at(0, 0);
  if (x < 0 || y < 0) return {own, own, own, at(1, 1)};
  if (x == right) return {own, own, at(0, 1), at(0, 1)};
  return {own, at(1, 0), at(1, 0), at(1, 0)};
}

/// The fraction of `position`, once for each channel of a pixel, for Blend.
std::uint64_t ChannelFractions(std::int64_t position) {
  return static_cast<std::uint16_t>(position) * std::uint64_t{0x0001'0001'0001'0001};
}

/// Gathers the neighbours of a run of pixels, and then filters all their channels in one loop.
class BilinearBatch {
 public:
  static constexpr int kSize = 64;

  void Set(std::size_t i, const View<Uint32>& source, std::int64_t x, std::int64_t y) {
    const std::int64_t left = x >> kFractionBits;
    const std::int64_t top = y >> kFractionBits;
    const bool inside = left >= 0 && left < source.width - 1 && top >= 0 && top < source.height - 1;
    const Square square = inside ? Square{source[top][left], source[top][left + 1],
                                          source[top + 1][left], source[top + 1][left + 1]}
                                 : AtEdge(source, left, top);
    Store(upper_left_, i, square.upper_left);
    Store(upper_right_, i, square.upper_right);
    Store(lower_left_, i, square.lower_left);
    Store(lower_right_, i, square.lower_right);
    Store(across_, i, ChannelFractions(x));
    Store(down_, i, ChannelFractions(y));
  }

  void Filter(std::size_t count, Uint32* result) const {
    auto* channels = reinterpret_cast<Uint8*>(result);
    for (std::size_t i = 0; i < count * kChannels; ++i) {
      const std::int16_t upper = Blend(upper_left_[i], upper_right_[i], across_[i]);
      const std::int16_t lower = Blend(lower_left_[i], lower_right_[i], across_[i]);
      channels[i] = static_cast<Uint8>(Blend(upper, lower, down_[i]));
    }
  }

 private:
  template <class Channel>
  using Channels = std::array<Channel, kSize * kChannels>;

  template <class Channel, class Pixel>
  static void Store(Channels<Channel>& channels, std::size_t i, Pixel pixel) {
    static_assert(sizeof pixel == kChannels * sizeof(Channel));
    std::memcpy(&channels[i * kChannels], &pixel, sizeof pixel);
  }

  Channels<Uint8> upper_left_, upper_right_, lower_left_, lower_right_;
  Channels<std::int16_t> across_, down_;
};

void RotateBilinear(const SDL_Surface& surface, const SDL_Rect& from, SDL_Surface& target,
                    const SDL_Rect& to, int sine, int cosine) {
  const View<Uint32> source(surface, from);
  ForEachRow<Uint32>(from, target, to, sine, cosine, 1, [source](Uint32* row, Stretch stretch) {
    BilinearBatch batch;
    for (int first = stretch.begin; first < stretch.end; first += BilinearBatch::kSize) {
      const int end = std::min(first + BilinearBatch::kSize, stretch.end);
      std::size_t count = 0;
      for (int column = first; column < end; ++column) {
        batch.Set(count++, source, stretch.x.At(column), stretch.y.At(column));
      }
      batch.Filter(count, row + first);
    }
  });
}

/// At least 1; and the highest int for what is more than that, or no number.
int WholeSize(double size) {
  return size < INT32_MAX ? std::max(static_cast<int>(std::ceil(size)), 1) : INT32_MAX;
}

}  // namespace
}  // namespace qlm

using namespace qlm;

void Quillmar_IScreenFX::RotoZoomSize(int width, int height, double angle, double zoom,
                                      int* result_width, int* result_height, double* cosine,
                                      double* sine) {
  // With this much of pi a right angle is not quite one, which adds a pixel that callers expect.
  constexpr double kRadiansPerDegree = 3.141592654 / 180;
  *cosine = std::cos(angle * kRadiansPerDegree) * zoom;
  *sine = std::sin(angle * kRadiansPerDegree) * zoom;
  *result_width = WholeSize(std::abs(*cosine * width) + std::abs(*sine * height));
  *result_height = WholeSize(std::abs(*sine * width) + std::abs(*cosine * height));
}

int Quillmar_IScreenFX::RotoZoomSurface32(const SDL_Surface* source, const SDL_Rect* from,
                                          SDL_Surface* target, const SDL_Rect* to, int sine,
                                          int cosine, int smooth) {
  (smooth ? RotateBilinear : RotateNearest<Uint32>)(*source, *from, *target, *to, sine, cosine);
  return 1;
}

int Quillmar_IScreenFX::RotoZoomSurface8(const SDL_Surface* source, const SDL_Rect* from,
                                         SDL_Surface* target, const SDL_Rect* to, int sine,
                                         int cosine) {
  RotateNearest<Uint8>(*source, *from, *target, *to, sine, cosine);
  return 1;
}
