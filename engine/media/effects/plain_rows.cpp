// The scaling kernels' loops in plain C++, for any processor.

#include <algorithm>

#include "media/effects/kernel.h"
#include "media/effects/zoom_rows.h"

namespace qlm {
namespace {

template <class Pixel>
void Pick(const Pixel* row, std::span<const int> columns, Pixel* result) {
  std::ranges::transform(columns, result, [row](int x) { return row[x]; });
}

void BlendAcross(const Uint32* left, const Uint32* right, std::span<const int> columns,
                 const std::int16_t* fractions, std::int16_t* result) {
  for (const int x : columns) {
    const auto* from = reinterpret_cast<const Uint8*>(left + x);
    const auto* to = reinterpret_cast<const Uint8*>(right + x);
    for (std::size_t i = 0; i < kChannels; ++i) *result++ = Blend(from[i], to[i], *fractions++);
  }
}

void BlendDown(const std::int16_t* upper, const std::int16_t* lower, std::int16_t fraction,
               std::size_t pixels, Uint32* result) {
  auto* channels = reinterpret_cast<Uint8*>(result);
  for (std::size_t i = 0; i < pixels * kChannels; ++i) {
    channels[i] = static_cast<Uint8>(Blend(upper[i], lower[i], fraction));
  }
}

}  // namespace

constinit const ZoomRows kPlainZoomRows = {
    .pick8 = Pick<Uint8>,
    .pick32 = Pick<Uint32>,
    .blend_across = BlendAcross,
    .blend_down = BlendDown,
};

}  // namespace qlm
