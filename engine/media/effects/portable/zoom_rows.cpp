// Where nobody has written the scaling loops for the processor's vector unit, the compiler may.

#include "media/effects/zoom_rows.h"

namespace qlm {

std::span<const ZoomRows* const> ZoomRowsOfThisProcessor() {
  static constexpr const ZoomRows* kRows[] = {&kPlainZoomRows};
  return kRows;
}

}  // namespace qlm
