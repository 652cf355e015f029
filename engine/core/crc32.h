#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qlm {

/// The CRC-32 of ISO-HDLC. To go on over more bytes, pass the result so far as `crc`.
std::uint32_t Crc32(std::span<const std::byte> bytes, std::uint32_t crc = 0);

// The two ways that Crc32 takes, each of which gives its result for any bytes.

/// Bit-reflected, without the x^32 term.
inline constexpr std::uint32_t kCrc32Polynomial = 0xEDB88320;

/// Looks up 16 bytes a step in tables: for any processor, and for short runs of bytes.
std::uint32_t Crc32ByTable(std::span<const std::byte> bytes, std::uint32_t crc = 0);

/// Folds 64 bytes a step by carry-less multiplication, and hands shorter runs to the table. Only
/// where HasCarrylessMultiply().
std::uint32_t Crc32ByFolding(std::span<const std::byte> bytes, std::uint32_t crc = 0);

/// Whether the processor has carry-less multiply (PCLMULQDQ), which Crc32ByFolding needs.
bool HasCarrylessMultiply();

}  // namespace qlm
