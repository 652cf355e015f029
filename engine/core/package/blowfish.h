#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/bytes.h"

namespace qlm {

/// Blowfish in ECB mode, with the two departures from the published cipher that packages depend on:
/// the halves of a block are little-endian, and key bytes are sign-extended.
class Blowfish {
 public:
  explicit Blowfish(Bytes key);

  /// Both work in place, on a multiple of 8 bytes.
  void Encipher(std::span<std::byte> bytes) const;
  void Decipher(std::span<std::byte> bytes) const;

 private:
  static constexpr std::size_t kSubkeys = 18;
  static constexpr std::size_t kBoxSize = 256;

  /// The subkeys, then the four S-boxes: the order in which the key schedule fills them.
  using Tables = std::array<std::uint32_t, kSubkeys + 4 * kBoxSize>;
  static const Tables kPiFraction;

  enum class Direction { kEncipher, kDecipher };
  using Block = std::array<std::uint32_t, 2>;

  std::uint32_t Round(std::uint32_t half) const;
  Block Transform(Block block, Direction direction) const;
  void Transform(std::span<std::byte> bytes, Direction direction) const;

  Tables tables_ = kPiFraction;
};

}  // namespace qlm
