// Which scaling loops an x86-64 processor can run.

#include <array>

#include "media/effects/x86_64/vector_rows.h"

namespace qlm {

std::span<const ZoomRows* const> ZoomRowsOfThisProcessor() {
  static const std::array kAll = {&kPlainZoomRows, &kSse2ZoomRows, &kAvx2ZoomRows};
  // The system must save the wider registers too, which the compiler's test asks it.
  static const std::size_t kUsable = __builtin_cpu_supports("avx2") ? 3 : 2;
  return std::span(kAll).first(kUsable);
}

}  // namespace qlm
