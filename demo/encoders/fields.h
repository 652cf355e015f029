#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace demo {

/// Little-endian numbers of `size` bytes each.
inline std::string Numbers(int size, std::initializer_list<std::int64_t> values) {
  std::string bytes;
  for (const std::int64_t value : values) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
  }
  return bytes;
}

/// `bytes` filled up with zeros.
inline std::string Padded(std::string bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

}  // namespace demo
