#include "core/net/packet.h"

#include <algorithm>
#include <cstdint>

#include "core/crc32.h"

namespace qlm {
namespace {

static_assert(QUILLMAR_NETWORK_XOR32 <= 0xFFFFFFFF && QUILLMAR_NETWORK_XOR8 <= 0xFF,
              "QUILLMAR_NETWORK_XOR32 must fit in 32 bits and QUILLMAR_NETWORK_XOR8 in 8.");
constexpr std::uint32_t kWordKey = QUILLMAR_NETWORK_XOR32;
constexpr std::uint8_t kByteKey = QUILLMAR_NETWORK_XOR8;

constexpr std::size_t kWordSize = 4;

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

void Scramble(std::span<std::byte> bytes) {
  const std::size_t words = bytes.size() / kWordSize * kWordSize;
  for (std::size_t i = 0; i < words; ++i) {
    bytes[i] ^= static_cast<std::byte>(kWordKey >> (8 * (i % kWordSize)));
  }
  for (std::byte& byte : bytes.subspan(words)) byte ^= std::byte{kByteKey};
}

}  // namespace qlm
