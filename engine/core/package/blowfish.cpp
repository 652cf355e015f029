#include "core/package/blowfish.h"

namespace qlm {

Blowfish::Blowfish(Bytes key) {
  std::size_t next = 0;
  for (std::uint32_t& subkey : std::span(tables_).first(kSubkeys)) {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = std::to_integer<std::uint32_t>(key[next++ % key.size()]);
      const std::uint32_t sign = byte & 0x80 ? 0xFFFFFF00 : 0;
      word = word << 8 | sign | byte;
    }
    subkey ^= word;
  }

  Block block{};
  for (std::size_t i = 0; i < tables_.size(); i += block.size()) {
    block = Transform(block, Direction::kEncipher);
    std::ranges::copy(block, &tables_[i]);
  }
}

void Blowfish::Encipher(std::span<std::byte> bytes) const {
  Transform(bytes, Direction::kEncipher);
}

void Blowfish::Decipher(std::span<std::byte> bytes) const {
  Transform(bytes, Direction::kDecipher);
}

std::uint32_t Blowfish::Round(std::uint32_t half) const {
  const auto box = [&](std::size_t n) {
    return tables_[kSubkeys + n * kBoxSize + (half >> (24 - 8 * n) & 0xFF)];
  };
  return ((box(0) + box(1)) ^ box(2)) + box(3);
}

Blowfish::Block Blowfish::Transform(Block block, Direction direction) const {
  const auto subkey = [&](std::size_t n) {
    return tables_[direction == Direction::kEncipher ? n : kSubkeys - 1 - n];
  };
  auto [left, right] = block;
  left ^= subkey(0);
  for (std::size_t n = 1; n < kSubkeys - 1; n += 2) {
    right ^= subkey(n) ^ Round(left);
    left ^= subkey(n + 1) ^ Round(right);
  }
  return {right ^ subkey(kSubkeys - 1), left};
}

void Blowfish::Transform(std::span<std::byte> bytes, Direction direction) const {
  ByteReader in(bytes);
  ByteWriter out(bytes);
  for (std::size_t blocks = bytes.size() / sizeof(Block); blocks > 0; --blocks) {
    for (const std::uint32_t half : Transform(Block{in.Uint32(), in.Uint32()}, direction)) {
      out.Uint32(half);
    }
  }
}

}  // namespace qlm
