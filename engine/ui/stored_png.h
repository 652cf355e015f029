#pragma once

// PNG files that the compiler writes. Their image data lies in deflate's stored blocks, without
// compression, so that writing one takes no more than its two checksums.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace qlm::png {

constexpr std::size_t kRgbBytes = 3;

namespace detail {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkFrame = 12;  // Length, type and CRC.
constexpr std::uint32_t kHeaderSize = 13;
constexpr std::uint8_t kDepth = 8;
constexpr std::uint8_t kRgb = 2;
constexpr std::uint8_t kNoFilter = 0;

// A window of 32 KiB, and the check bits that make the two bytes a multiple of 31.
constexpr std::array<std::uint8_t, 2> kZlibHeader = {0x78, 0x01};
constexpr std::size_t kAdlerSize = 4;
constexpr std::size_t kMaxStoredBlock = 0xFFFF;
constexpr std::size_t kBlockFrame = 5;  // The block's header, its length and that inverted.
constexpr std::uint8_t kLastBlock = 1;  // With the block type 0, which is "stored".
constexpr std::uint32_t kAdlerModulus = 65521;

constexpr auto kCrcTable = [] {
  constexpr std::uint32_t kPolynomial = 0xEDB88320;
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
    std::uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? kPolynomial : 0);
    table[byte] = crc;
  }
  return table;
}();

constexpr std::size_t ScanlineSize(std::uint32_t width, std::uint32_t height) {
  return (1 + std::size_t{width} * kRgbBytes) * height;
}

constexpr std::size_t ZlibSize(std::size_t data) {
  const std::size_t blocks = data == 0 ? 1 : (data + kMaxStoredBlock - 1) / kMaxStoredBlock;
  return kZlibHeader.size() + blocks * kBlockFrame + data + kAdlerSize;
}

// The compiler counts each call and each statement that it evaluates, and limits the count, so the
// loops over every byte go through pointers and do all that a byte needs in one pass.

/// Writes a file front to back into an array of exactly its size, with the CRC of each chunk.
template <std::size_t Size>
class Writer {
 public:
  constexpr void Byte(std::uint8_t value) { Copy(&value, 1); }

  template <std::size_t Count>
  constexpr void Bytes(const std::array<std::uint8_t, Count>& values) {
    Copy(values.data(), Count);
  }

  constexpr void Uint16Le(std::size_t value) {
    Byte(static_cast<std::uint8_t>(value));
    Byte(static_cast<std::uint8_t>(value >> 8));
  }

  constexpr void Uint32(std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) Byte(static_cast<std::uint8_t>(value >> shift));
  }

  /// Copies bytes into the file, and adds them to an Adler-32 when one is given.
  template <typename Element>
  constexpr void Copy(const Element* from, std::size_t count, std::uint32_t* adler = nullptr) {
    if (size_ + count > Size) throw std::logic_error("the file overran its array");
    const std::uint32_t* const table = kCrcTable.data();
    std::byte* to = bytes_.data() + size_;
    std::uint32_t crc = crc_;
    std::uint32_t sum = adler ? *adler & 0xFFFF : 0;
    std::uint32_t sum_of_sums = adler ? *adler >> 16 : 0;
    for (const Element* const end = from + count; from != end; ++from) {
      const auto value = static_cast<std::uint8_t>(*from);
      *to++ = std::byte{value};
      crc = table[(crc ^ value) & 0xFF] ^ (crc >> 8);
      sum = (sum + value) % kAdlerModulus;
      sum_of_sums = (sum_of_sums + sum) % kAdlerModulus;
    }
    size_ += count;
    crc_ = crc;
    if (adler) *adler = sum_of_sums << 16 | sum;
  }

  constexpr void BeginChunk(std::string_view type, std::size_t size) {
    Uint32(static_cast<std::uint32_t>(size));
    chunk_end_ = size_ + type.size() + size;
    crc_ = 0xFFFFFFFF;
    Copy(type.data(), type.size());
  }

  constexpr void EndChunk() {
    if (size_ != chunk_end_) throw std::logic_error("a chunk differs from its length");
    Uint32(~crc_);
  }

  constexpr const std::array<std::byte, Size>& Finished() const {
    if (size_ != Size) throw std::logic_error("the file does not fill its array");
    return bytes_;
  }

 private:
  std::array<std::byte, Size> bytes_{};
  std::size_t size_ = 0;
  std::size_t chunk_end_ = 0;
  std::uint32_t crc_ = 0;
};

}  // namespace detail

/// The size of the file that EncodeRgb makes.
constexpr std::size_t RgbFileSize(std::uint32_t width, std::uint32_t height) {
  using namespace detail;
  return kSignature.size() + (kChunkFrame + kHeaderSize) +
         (kChunkFrame + ZlibSize(ScanlineSize(width, height))) + kChunkFrame;
}

/// A PNG file of 8-bit RGB pixels, not interlaced. `pixels` holds the rows from the top, and in
/// each the red, green and blue of every pixel from the left.
template <std::uint32_t Width, std::uint32_t Height>
consteval auto EncodeRgb(
    const std::array<std::byte, std::size_t{Width} * Height * kRgbBytes>& pixels) {
  static_assert(Width > 0 && Height > 0);
  using namespace detail;
  constexpr std::size_t kRow = std::size_t{Width} * kRgbBytes;
  constexpr std::size_t kData = ScanlineSize(Width, Height);
  Writer<RgbFileSize(Width, Height)> file;
  file.Bytes(kSignature);

  file.BeginChunk("IHDR", kHeaderSize);
  file.Uint32(Width);
  file.Uint32(Height);
  // Then the methods of compression, filtering and interlacing: the only ones, and none.
  file.Bytes(std::array<std::uint8_t, 5>{kDepth, kRgb, 0, 0, 0});
  file.EndChunk();

  // Each row begins with its filter, and a stored block ends after at most 65535 bytes.
  file.BeginChunk("IDAT", ZlibSize(kData));
  file.Bytes(kZlibHeader);
  std::uint32_t adler = 1;
  std::size_t written = 0;
  const auto write = [&](const auto* from, std::size_t count) {
    while (count > 0) {
      if (written % kMaxStoredBlock == 0) {
        const std::size_t block = std::min(kData - written, kMaxStoredBlock);
        file.Byte(written + block == kData ? kLastBlock : 0);
        file.Uint16Le(block);
        file.Uint16Le(~block & kMaxStoredBlock);
      }
      const std::size_t part = std::min(count, kMaxStoredBlock - written % kMaxStoredBlock);
      file.Copy(from, part, &adler);
      from += part;
      count -= part;
      written += part;
    }
  };
  for (std::size_t y = 0; y < Height; ++y) {
    write(&kNoFilter, 1);
    write(pixels.data() + y * kRow, kRow);
  }
  file.Uint32(adler);
  file.EndChunk();

  file.BeginChunk("IEND", 0);
  file.EndChunk();
  return file.Finished();
}

}  // namespace qlm::png
