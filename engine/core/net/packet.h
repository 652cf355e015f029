#pragma once

// The wire form of a packet: a 12-byte header and the payload, scrambled as one stream.

#include <Quillmar/INetwork.h>

#include <array>
#include <cstddef>
#include <span>

#include "core/bytes.h"

namespace qlm {

constexpr std::size_t kHeaderSize = 12;
using PacketHeader = std::array<std::byte, kHeaderSize>;

constexpr Uint8 kLayerType = 32;    ///< The layer's own packets, which carry no checksum.
constexpr Uint8 kCountedType = 64;  ///< Counted apart in the statistics.
constexpr Uint8 kClientLeft = 42;   ///< Of type 32. Payload: the client's name and a zero byte.
constexpr Uint8 kLoggedOut = 44;    ///< Of type 32, without payload.

/// Whether the packet goes out with the aux that its caller set, rather than a fresh one.
bool KeepsItsAux(const DataNet& packet);

/// The header, not yet scrambled.
PacketHeader EncodeHeader(const DataNet& packet);

/// The checksum for the packet as it stands, aux drawn: 0 for the layer's own packets, else the
/// CRC-32 of the header with a checksum of 0 plus, if there is a payload, the CRC-32 of that.
Uint32 ChecksumOf(const DataNet& packet);

/// The payload; empty for a packet of size 0.
inline Bytes PayloadOf(const DataNet& packet) {
  return packet.size ? AsBytes({packet.payload, packet.size}) : Bytes();
}

/// Scrambles, or unscrambles, a stretch of a packet that starts where a header or a payload
/// starts, or a whole number of 32-bit words after that: each whole word is XORed with one
/// constant, and each byte that is left over at the end with another. `to` has the size of `from`,
/// and is either `from` itself or does not overlap it.
void ScrambleInto(Bytes from, std::span<std::byte> to);

inline void Scramble(std::span<std::byte> bytes) { ScrambleInto(bytes, bytes); }

}  // namespace qlm
