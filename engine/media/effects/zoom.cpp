// The scaling kernels.

#include <Quillmar/IScreenFX.h>

#include <new>
#include <utility>
#include <vector>

#include "media/effects/kernel.h"
#include "media/effects/zoom_rows.h"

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

  /// NextPixel less Pixel. For filtering, whose reach stops a pixel short of the length, every
  /// index below `scaled` has its Pixel before the last one, so that this holds for all of them.
  int Neighbour() const {
    if (last_ == 0) return 0;
    return flipped_ ? -1 : 1;
  }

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
auto PickOf(const ZoomRows& rows) {
  if constexpr (sizeof(Pixel) == 1) {
    return rows.pick8;
  } else {
    return rows.pick32;
  }
}

/// The columns that the `width` pixels of each row of the result are made from.
ColumnPlan PlanColumns(const ZoomRows& rows, const Axis& across, int width, int source_width,
                       int pixel_size, int neighbour) {
  ColumnPlan plan;
  plan.neighbour = neighbour;
  plan.columns.reserve(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) plan.columns.push_back(across.Pixel(x));
  if (rows.prepare) rows.prepare(plan, source_width, pixel_size);
  return plan;
}

template <class Pixel>
void ZoomNearest(const ZoomRows& rows, View<Pixel> source, View<Pixel> result, const Axis& across,
                 const Axis& down) {
  const ColumnPlan plan = PlanColumns(rows, across, result.width, source.width, sizeof(Pixel), 0);
  const auto pick = PickOf<Pixel>(rows);
  for (int y = 0; y < result.height; ++y) {
    if (y > 0 && down.Pixel(y) == down.Pixel(y - 1)) {
      std::copy_n(result[y - 1], result.width, result[y]);
      continue;
    }
    pick(source.Row(down.Pixel(y)), plan, result[y]);
  }
}

/// A row of pixels with each channel widened for Blend.
using Channels = std::vector<std::int16_t>;

/// Filters each source row across just once, however many rows of the result lie beside it.
class BilinearZoom {
 public:
  BilinearZoom(const ZoomRows& rows, View<Uint32> source, const Axis& across, int width)
      : rows_(rows),
        source_(source),
        plan_(PlanColumns(rows, across, width, source.width, sizeof(Uint32), across.Neighbour())) {
    for (int x = 0; x < width; ++x) {
      fractions_.insert(fractions_.end(), kChannels, static_cast<std::int16_t>(across.Position(x)));
    }
    upper_.channels.resize(fractions_.size());
    lower_.channels.resize(fractions_.size());
  }

  void MakeRow(const Axis& down, int y, Uint32* result) {
    if (lower_.y == down.Pixel(y)) std::swap(upper_, lower_);
    Filter(down.Pixel(y), upper_);
    Filter(down.NextPixel(y), lower_);
    rows_.blend_down(upper_.channels.data(), lower_.channels.data(),
                     static_cast<std::int16_t>(down.Position(y)), plan_.columns.size(), result);
  }

 private:
  struct FilteredRow {
    int y = -1;
    Channels channels;
  };

  void Filter(int y, FilteredRow& row) {
    if (std::exchange(row.y, y) == y) return;
    rows_.blend_across(source_.Row(y), plan_, fractions_.data(), row.channels.data());
  }

  const ZoomRows& rows_;
  View<Uint32> source_;
  ColumnPlan plan_;
  Channels fractions_;
  FilteredRow upper_;
  FilteredRow lower_;
};

template <class Pixel>
int Zoom(const ZoomRows& rows, const SDL_Surface& source, const SDL_Rect& from, SDL_Surface& target,
         const SDL_Rect& to, bool flip_x, bool flip_y, bool smooth) try {
  const View<Pixel> result(target, to);
  const int margin = smooth ? 1 : 0;  // A filtered pixel needs a neighbour.
  const Axis across(from.w, from.w - margin, to.w, flip_x);
  const Axis down(from.h, from.h - margin, to.h, flip_y);

  if (smooth) {
    BilinearZoom zoom(rows, {source, from}, across, result.width);
    for (int y = 0; y < result.height; ++y) zoom.MakeRow(down, y, View<Uint32>(target, to)[y]);
  } else {
    ZoomNearest<Pixel>(rows, {source, from}, result, across, down);
  }
  return 0;
} catch (const std::bad_alloc&) {
  return -1;
}

}  // namespace

int ZoomPixels8(const ZoomRows& rows, const SDL_Surface& source, const SDL_Rect& from,
                SDL_Surface& target, const SDL_Rect& to, bool flip_x, bool flip_y) {
  return Zoom<Uint8>(rows, source, from, target, to, flip_x, flip_y, false);
}

int ZoomPixels32(const ZoomRows& rows, const SDL_Surface& source, const SDL_Rect& from,
                 SDL_Surface& target, const SDL_Rect& to, bool flip_x, bool flip_y, bool smooth) {
  return Zoom<Uint32>(rows, source, from, target, to, flip_x, flip_y, smooth);
}

}  // namespace qlm

namespace {

const qlm::ZoomRows& FastestRows() {
  static const qlm::ZoomRows& rows = *qlm::ZoomRowsOfThisProcessor().back();
  return rows;
}

}  // namespace

int Quillmar_IScreenFX::ZoomSurface32(const SDL_Surface* source, const SDL_Rect* from,
                                      SDL_Surface* target, const SDL_Rect* to, int flip_x,
                                      int flip_y, int smooth) {
  return qlm::ZoomPixels32(FastestRows(), *source, *from, *target, *to, flip_x, flip_y, smooth);
}

int Quillmar_IScreenFX::ZoomSurface8(const SDL_Surface* source, const SDL_Rect* from,
                                     SDL_Surface* target, const SDL_Rect* to, int flip_x,
                                     int flip_y) {
  return qlm::ZoomPixels8(FastestRows(), *source, *from, *target, *to, flip_x, flip_y);
}
