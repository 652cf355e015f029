#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qlm {

/// The CRC-32 of ISO-HDLC. To go on over more bytes, pass the result so far as `crc`.
std::uint32_t Crc32(std::span<const std::byte> bytes, std::uint32_t crc = 0);

}  // namespace qlm
