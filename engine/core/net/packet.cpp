#include "core/net/packet.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/crc32.h"

namespace qlm {
namespace {

static_assert(QUILLMAR_NETWORK_XOR32 <= 0xFFFFFFFF && QUILLMAR_NETWORK_XOR8 <= 0xFF,
              "QUILLMAR_NETWORK_XOR32 must fit in 32 bits and QUILLMAR_NETWORK_XOR8 in 8.");
constexpr std::uint32_t kWordKey = QUILLMAR_NETWORK_XOR32;
constexpr std::uint8_t kByteKey = QUILLMAR_NETWORK_XOR8;

constexpr std::size_t kWordSize = 4;

/// The word constant twice, little-endian, in the host's own order.
constexpr std::uint64_t kDoubleWordKey = [] {
  std::array<std::uint8_t, 2 * kWordSize> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(kWordKey >> (8 * (i % kWordSize)));
  }
  return std::bit_cast<std::uint64_t>(bytes);
}();

// The commands of type 32 that carry an aux of their caller's choosing.
constexpr Uint8 kOwnAuxCommands[] = {34, 36, 38};

}  // namespace

bool KeepsItsAux(const DataNet& packet) {
  return packet.type == kLayerType && std::ranges::count(kOwnAuxCommands, packet.command) != 0;
}

PacketHeader EncodeHeader(const DataNet& packet) {
  PacketHeader header;
  ByteWriter out(header);
  out.Uint8(packet.type);
  out.Uint8(packet.command);
  out.Uint8(static_cast<std::uint8_t>(packet.aux));
  out.Uint8(static_cast<std::uint8_t>(packet.aux >> 8));
  out.Uint32(packet.size);
  out.Uint32(packet.checksum);
  return header;
}

Uint32 ChecksumOf(const DataNet& packet) {
  if (packet.type == kLayerType) return 0;
  DataNet unsummed = packet;
  unsummed.checksum = 0;
  // A sum of two CRCs, not the CRC of both: that is what peers check.
  return Crc32(EncodeHeader(unsummed)) + (packet.size ? Crc32(PayloadOf(packet)) : 0);
}

void ScrambleInto(Bytes from, std::span<std::byte> to) {
  const std::size_t words = from.size() / kWordSize * kWordSize;
  std::size_t i = 0;
  // Two words at a time, by a pattern laid out byte by byte, so that the host's byte order does
  // not matter.
  for (; i + sizeof kDoubleWordKey <= words; i += sizeof kDoubleWordKey) {
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, from.data() + i, sizeof chunk);
    chunk ^= kDoubleWordKey;
    std::memcpy(to.data() + i, &chunk, sizeof chunk);
  }
  for (; i < words; ++i)
    to[i] = from[i] ^ static_cast<std::byte>(kWordKey >> (8 * (i % kWordSize)));
  for (; i < from.size(); ++i) to[i] = from[i] ^ std::byte{kByteKey};
}

}  // namespace qlm
