#pragma once

#include "core/platform/files.h"

namespace qlm {

/// Converts the version 3 package `original`, opened from `path`, and keeps a copy of it as
/// NAME_v3.dpf, or under the next free name. On failure every file is as it was.
bool Update3to4(const char* path, platform::File original);

}  // namespace qlm
