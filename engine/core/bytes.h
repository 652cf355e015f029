#pragma once

// The little-endian fields of the engine's files.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qlm {

using Bytes = std::span<const std::byte>;

inline Bytes AsBytes(std::string_view text) { return std::as_bytes(std::span(text)); }

inline std::string_view AsText(Bytes bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline bool IsGiven(const char* text) { return text && *text; }

/// Reads fields one after another. Past the end it gives zeros, so a parser can read on and ask
/// Overran once.
class ByteReader {
 public:
  explicit ByteReader(Bytes bytes) : rest_(bytes) {}

  bool Overran() const { return overran_; }

  /// The next `size` bytes, or none when there are fewer.
  Bytes Take(std::size_t size) {
    if (size > rest_.size()) overran_ = true;
    if (overran_) return {};
    const Bytes taken = rest_.first(size);
    rest_ = rest_.subspan(size);
    return taken;
  }

  /// The last `size` bytes, after which the data ends before them.
  Bytes TakeLast(std::size_t size) {
    if (size > rest_.size()) overran_ = true;
    if (overran_) return {};
    const Bytes taken = rest_.last(size);
    rest_ = rest_.first(rest_.size() - size);
    return taken;
  }

  Bytes TakeRest() { return Take(rest_.size()); }

  /// A number of up to four bytes.
  std::uint32_t Unsigned(std::size_t size) {
    std::uint32_t value = 0;
    int shift = 0;
    for (const std::byte byte : Take(size)) {
      value |= std::to_integer<std::uint32_t>(byte) << shift;
      shift += 8;
    }
    return value;
  }

  std::uint8_t Uint8() { return static_cast<std::uint8_t>(Unsigned(1)); }
  std::uint16_t Uint16() { return static_cast<std::uint16_t>(Unsigned(2)); }
  std::uint32_t Uint32() { return Unsigned(4); }
  std::int16_t Int16() { return static_cast<std::int16_t>(Unsigned(2)); }
  std::int32_t Int32() { return static_cast<std::int32_t>(Unsigned(4)); }

  /// A field of `size` bytes up to its terminator. Without one, the text is `size` long.
  std::string_view Text(std::size_t size) {
    const std::string_view field = AsText(Take(size));
    return field.substr(0, field.find('\0'));
  }

 private:
  Bytes rest_;
  bool overran_ = false;
};

/// Writes fields one after another into a buffer that the caller has sized for them.
class ByteWriter {
 public:
  explicit ByteWriter(std::span<std::byte> buffer) : rest_(buffer) {}

  void Uint8(std::uint8_t value) { Take(1)[0] = std::byte{value}; }

  void Uint32(std::uint32_t value) {
    for (std::byte& byte : Take(4)) {
      byte = static_cast<std::byte>(value);
      value >>= 8;
    }
  }

  void Zeros(std::size_t size) { Text({}, size); }

  /// A field of `size` bytes: as much of `text` as leaves room for a terminator, then zeros.
  void Text(std::string_view text, std::size_t size) {
    const std::span<std::byte> field = Take(size);
    std::ranges::fill(field, std::byte{0});
    std::ranges::copy(AsBytes(text.substr(0, size - 1)), field.begin());
  }

 private:
  std::span<std::byte> Take(std::size_t size) {
    const std::span<std::byte> taken = rest_.first(size);
    rest_ = rest_.subspan(size);
    return taken;
  }

  std::span<std::byte> rest_;
};

}  // namespace qlm
