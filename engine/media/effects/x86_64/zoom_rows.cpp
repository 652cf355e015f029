// Which scaling loops an x86-64 processor can run.

#include <array>

#include "media/effects/x86_64/vector_rows.h"

namespace qlm {

std::span<const ZoomRows* const> ZoomRowsOfThisProcessor() {
  static constexpr std::array kAll = {&kPlainZoomRows, &kSse2ZoomRows, &kAvx2ZoomRows};
  // The compiler's test also asks whether the system saves the wider registers.
  static const std::size_t usable = __builtin_cpu_supports("avx2") ? kAll.size() : 2;
  return std::span(kAll).first(usable);
}

}  // namespace qlm
