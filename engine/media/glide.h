#pragma once

// Movement between two logic frames, in thousandths of a pixel so that it is exact.

#include <Quillmar/Main.h>

#include <cstdint>

#include "core/internals.h"
#include "core/main_state.h"

namespace qlm {

constexpr std::int64_t Millipixels(int pixels) {
  return std::int64_t{pixels} * kMilliframesPerFrame;
}

/// Rounded down.
constexpr std::int64_t WholePixels(std::int64_t millipixels) {
  return millipixels / kMilliframesPerFrame - (millipixels % kMilliframesPerFrame < 0 ? 1 : 0);
}

/// Where something is now that goes `from` one pixel `to` another in each logic frame.
inline std::int64_t Glide(int from, int to) {
  const int fraction = Internals::Of(Quillmar).pacer.LogicFraction();
  return Millipixels(from) + (std::int64_t{to} - from) * fraction;
}

}  // namespace qlm
