#pragma once

// The ways in which a block's data is stored. In any mode but these two it is stored as it is.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/bytes.h"

namespace qlm {

constexpr std::uint8_t kStoreCompressed = 0;
constexpr std::uint8_t kStoreXored = 2;

/// A little less than an int holds, because UCL's bounds check adds two sizes in 32 bits.
constexpr std::uint32_t kMaxBlockSize = 0x7FFFFF00;

/// The memory for a block's data, as a game gets it: from new[].
class BlockBuffer {
 public:
  /// False when `size` is more than a block or the machine can hold.
  explicit BlockBuffer(std::uint32_t size);

  explicit operator bool() const { return memory_ != nullptr; }
  std::span<std::byte> bytes() const;
  char* Release() { return memory_.release(); }

 private:
  std::unique_ptr<char[]> memory_;
  std::uint32_t size_;
};

/// Starts UCL, which checks that it was built for this machine.
bool StartCompressor();

/// `data` as `mode` stores it. Empty when UCL fails.
std::optional<std::vector<std::byte>> Pack(Bytes data, std::uint8_t mode);

/// Whether `stored` expands to just the size of `data`, which it fills. Any bytes are safe.
bool Decompress(const BlockBuffer& stored, BlockBuffer& data);

/// Applies, or undoes, kStoreXored.
void Xor(std::span<std::byte> bytes);

}  // namespace qlm
