#pragma once

// The scaling loops for the vector units of x86-64 processors.

#include "media/effects/zoom_rows.h"

namespace qlm {

/// For every x86-64 processor.
extern const ZoomRows kSse2ZoomRows;

/// For processors with AVX2, which can permute the lanes of a register by the values of another.
extern const ZoomRows kAvx2ZoomRows;

}  // namespace qlm
