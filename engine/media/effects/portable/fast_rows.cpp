// Where nobody has written the scaling loops for the processor's vector unit, the compiler may.

#include "media/effects/zoom_rows.h"

namespace qlm {

const ZoomRows& FastZoomRows() { return kPlainZoomRows; }

}  // namespace qlm
