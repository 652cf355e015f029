// Without carry-less multiply the table does all the work.

#include "core/crc32.h"

namespace qlm {

bool HasCarrylessMultiply() { return false; }

std::uint32_t Crc32ByFolding(std::span<const std::byte> bytes, std::uint32_t crc) {
  return Crc32ByTable(bytes, crc);
}

}  // namespace qlm
