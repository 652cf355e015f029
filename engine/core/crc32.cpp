#include "core/crc32.h"

#include <array>

namespace qlm {
namespace {

/// Bytes per step. Their look-ups do not wait for one another, as those of a one-table loop do.
constexpr std::size_t kSlices = 16;

/// kTables[n][b] is what byte b, followed by n zero bytes, leaves in the register.
constexpr auto kTables = [] {
  std::array<std::array<std::uint32_t, 256>, kSlices> tables{};
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    std::uint32_t crc = byte;
    for (auto& table : tables) {
      for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? kCrc32Polynomial : 0);
      table[byte] = crc;
    }
  }
  return tables;
}();

std::uint32_t Step(std::uint32_t crc, std::span<const std::byte, kSlices> bytes) {
  std::uint32_t next = 0;
  // Last byte first, so that only the final four look-ups wait for the previous step.
#pragma GCC unroll 16
  for (std::size_t zeros = 0; zeros < kSlices; ++zeros) {
    const std::size_t i = kSlices - 1 - zeros;
    const std::uint32_t carried = i < sizeof crc ? crc >> (8 * i) : 0;
    next ^= kTables[zeros][(std::to_integer<std::uint32_t>(bytes[i]) ^ carried) & 0xFF];
  }
  return next;
}

}  // namespace

std::uint32_t Crc32ByTable(std::span<const std::byte> bytes, std::uint32_t crc) {
  crc = ~crc;
  for (; bytes.size() >= kSlices; bytes = bytes.subspan(kSlices)) {
    crc = Step(crc, bytes.first<kSlices>());
  }
  for (const std::byte byte : bytes) {
    crc = (crc >> 8) ^ kTables[0][(std::to_integer<std::uint32_t>(byte) ^ crc) & 0xFF];
  }
  return ~crc;
}

std::uint32_t Crc32(std::span<const std::byte> bytes, std::uint32_t crc) {
  // Chosen on the first call, which may come from another global's constructor or destructor.
  static const bool folds = HasCarrylessMultiply();
  return folds ? Crc32ByFolding(bytes, crc) : Crc32ByTable(bytes, crc);
}

}  // namespace qlm
