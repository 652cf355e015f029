#include "core/package/compression.h"

#include <ucl/ucl.h>

namespace qlm {

bool StartCompressor() { return ucl_init() == UCL_E_OK; }

}  // namespace qlm
