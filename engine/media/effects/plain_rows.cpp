// The scaling kernels' loops in plain C++, for any processor.

#include <algorithm>

#include "media/effects/kernel.h"
#include "media/effects/zoom_rows.h"

namespace qlm {
namespace {

// Takes one source pixel for each column of the plan, without blending. `result` needs room for as
// many pixels as the plan has columns.
template <class Pixel>
void Pick(std::span<const Pixel> row, const ColumnPlan& plan, Pixel* result) {
  std::ranges::transform(plan.columns, result, [pixels = row.data()](int x) { return pixels[x]; });
}

// Reads four fractions per column, one for each channel, and writes as many 16-bit values, the
// form in which BlendDown takes its two rows. Both x and x + neighbour must lie within the row.
void BlendAcross(std::span<const Uint32> row, const ColumnPlan& plan, const std::int16_t* fractions,
                 std::int16_t* result) {
  const Uint32* pixels = row.data();
  const int neighbour = plan.neighbour;
  for (const int x : plan.columns) {
    const auto* from = reinterpret_cast<const Uint8*>(pixels + x);
    const auto* to = reinterpret_cast<const Uint8*>(pixels + x + neighbour);
    for (std::size_t i = 0; i < kChannels; ++i) *result++ = Blend(from[i], to[i], *fractions++);
  }
}

void BlendDown(const std::int16_t* upper, const std::int16_t* lower, std::int16_t fraction,
               std::size_t pixels, Uint32* result) {
  auto* channels = reinterpret_cast<Uint8*>(result);
  for (std::size_t i = 0; i < pixels * kChannels; ++i) {
    // The blend stays between its two inputs, so it fits a byte: 100 and 200 at fraction 0x4000
    // give 100 + (100 * 16384 >> 16) = 125.
    channels[i] = static_cast<Uint8>(Blend(upper[i], lower[i], fraction));
  }
}

}  // namespace

constinit const ZoomRows kPlainZoomRows = {
    .prepare = nullptr,
    .pick8 = Pick<Uint8>,
    .pick32 = Pick<Uint32>,
    .blend_across = BlendAcross,
    .blend_down = BlendDown,
};

}  // namespace qlm
