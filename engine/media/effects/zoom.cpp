// The scaling kernels.

#include <Quillmar/IScreenFX.h>

#include <new>
#include <span>
#include <utility>
#include <vector>

#include "media/effects/kernel.h"

namespace qlm {
namespace {

/// Which source pixels the result's columns, or rows, are made from.
class Axis {
 public:
  /// The result's `scaled` pixels cover `reach` of the source's `length`.
  Axis(int length, int reach, int scaled, bool flipped)
      : last_(length - 1), step_(reach * kOne / std::max(scaled, 1)), flipped_(flipped) {}

  std::int64_t Position(int index) const { return index * step_; }
  int Pixel(int index) const { return Place(Position(index) >> kFractionBits); }
  int NextPixel(int index) const { return Place((Position(index) >> kFractionBits) + 1); }

 private:
  int Place(std::int64_t count) const {
    const int inside = static_cast<int>(std::min<std::int64_t>(count, last_));
    return flipped_ ? last_ - inside : inside;
  }

  int last_;
  std::int64_t step_;
  bool flipped_;
};

template <class Pixel>
void ZoomNearest(View<Pixel> source, View<Pixel> result, const Axis& across, const Axis& down) {
  std::vector<int> columns(static_cast<std::size_t>(result.width));
  std::ranges::generate(columns, [&, x = 0]() mutable { return across.Pixel(x++); });

  for (int y = 0; y < result.height; ++y) {
    if (y > 0 && down.Pixel(y) == down.Pixel(y - 1)) {
      std::copy_n(result[y - 1], result.width, result[y]);
      continue;
    }
    const Pixel* row = source[down.Pixel(y)];
    std::ranges::transform(columns, result[y], [row](int x) { return row[x]; });
  }
}

/// A row of pixels with each channel widened for Blend.
using Channels = std::vector<std::int16_t>;

void BlendAcross(const Uint32* left, const Uint32* right, std::span<const std::int16_t> fractions,
                 std::int16_t* result) {
  const auto* from = reinterpret_cast<const Uint8*>(left);
  const auto* to = reinterpret_cast<const Uint8*>(right);
  for (std::size_t i = 0; i < fractions.size(); ++i)
    result[i] = Blend(from[i], to[i], fractions[i]);
}

void BlendDown(std::span<const std::int16_t> upper, const std::int16_t* lower,
               std::int16_t fraction, Uint32* result) {
  auto* channels = reinterpret_cast<Uint8*>(result);
  for (std::size_t i = 0; i < upper.size(); ++i) {
    channels[i] = static_cast<Uint8>(Blend(upper[i], lower[i], fraction));
  }
}

/// Filters each source row across just once, however many rows of the result lie beside it.
class BilinearZoom {
 public:
  BilinearZoom(View<Uint32> source, const Axis& across, int width) : source_(source) {
    for (int x = 0; x < width; ++x) {
      columns_.push_back({across.Pixel(x), across.NextPixel(x)});
      fractions_.insert(fractions_.end(), kChannels, static_cast<std::int16_t>(across.Position(x)));
    }
    left_.resize(columns_.size());
    right_.resize(columns_.size());
    upper_.channels.resize(fractions_.size());
    lower_.channels.resize(fractions_.size());
  }

  void MakeRow(const Axis& down, int y, Uint32* result) {
    if (lower_.y == down.Pixel(y)) std::swap(upper_, lower_);
    Filter(down.Pixel(y), upper_);
    Filter(down.NextPixel(y), lower_);

    BlendDown(upper_.channels, lower_.channels.data(), static_cast<std::int16_t>(down.Position(y)),
              result);
  }

 private:
  struct Columns {
    int left;
    int right;
  };

  struct FilteredRow {
    int y = -1;
    Channels channels;
  };

  void Filter(int y, FilteredRow& row) {
    if (std::exchange(row.y, y) == y) return;
    const Uint32* pixels = source_[y];
    std::ranges::transform(columns_, left_.begin(), [=](Columns x) { return pixels[x.left]; });
    std::ranges::transform(columns_, right_.begin(), [=](Columns x) { return pixels[x.right]; });
    BlendAcross(left_.data(), right_.data(), fractions_, row.channels.data());
  }

  View<Uint32> source_;
  std::vector<Columns> columns_;
  Channels fractions_;
  std::vector<Uint32> left_;
  std::vector<Uint32> right_;
  FilteredRow upper_;
  FilteredRow lower_;
};

template <class Pixel>
int Zoom(const SDL_Surface& source, const SDL_Rect& from, SDL_Surface& target, const SDL_Rect& to,
         bool flip_x, bool flip_y, bool smooth) try {
  const View<Pixel> result(target, to);
  const int margin = smooth ? 1 : 0;  // A filtered pixel needs a neighbour.
  const Axis across(from.w, from.w - margin, to.w, flip_x);
  const Axis down(from.h, from.h - margin, to.h, flip_y);

  if (smooth) {
    BilinearZoom zoom({source, from}, across, result.width);
    for (int y = 0; y < result.height; ++y) zoom.MakeRow(down, y, View<Uint32>(target, to)[y]);
  } else {
    ZoomNearest<Pixel>({source, from}, result, across, down);
  }
  return 0;
} catch (const std::bad_alloc&) {
  return -1;
}

}  // namespace
}  // namespace qlm

int Quillmar_IScreenFX::ZoomSurface32(const SDL_Surface* source, const SDL_Rect* from,
                                      SDL_Surface* target, const SDL_Rect* to, int flip_x,
                                      int flip_y, int smooth) {
  return qlm::Zoom<Uint32>(*source, *from, *target, *to, flip_x, flip_y, smooth);
}

int Quillmar_IScreenFX::ZoomSurface8(const SDL_Surface* source, const SDL_Rect* from,
                                     SDL_Surface* target, const SDL_Rect* to, int flip_x,
                                     int flip_y) {
  return qlm::Zoom<Uint8>(*source, *from, *target, *to, flip_x, flip_y, false);
}
