#pragma once

// The two functions that only the macOS build has.

#include <cstdint>
#include <cstdio>

#include "setup/host/host.h"

namespace setup {

/// Writes `value` in decimal, without the high digits for which `size` bytes have no room.
inline char* _itoa(int value, char* buffer, unsigned long size) {
  const unsigned long other_bytes = value < 0 ? 2 : 1;  // The terminator, and the sign.
  std::int64_t limit = 1;
  for (unsigned long used = other_bytes; used < size && limit <= INT32_MAX; ++used) limit *= 10;
  std::snprintf(buffer, size, "%d", static_cast<int>(value % limit));
  return buffer;
}

/// Despite its name, all of the physical memory; in megabytes.
inline int getAvailableMemory() { return host::Megabytes(host::TotalMemory()); }

}  // namespace setup
