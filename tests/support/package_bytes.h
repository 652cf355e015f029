#pragma once

// Package files laid out by hand, as another program would write them. Of the engine this uses
// only the cipher and the CRC, both of which are tested against published values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qlm::test {

std::string Le32(std::size_t value);

/// `text` filled up with zeros.
std::string Padded(std::string_view text, std::size_t size);

/// The header cipher with the default key.
std::string Enciphered(std::string plain);
std::string Deciphered(std::string stored);

std::string Compressed(std::string_view data);

struct BlockBytes {
  std::string name;
  std::string type;
  std::string stored;
  int mode = 1;
  std::optional<std::size_t> size = std::nullopt;  ///< Both default to the length of `stored`.
  std::optional<std::size_t> stored_size = std::nullopt;

  std::string Version4() const;
  std::string Version3(std::string_view marker = ".BlockData.") const;
};

/// A whole package around `blocks`, with the right CRC.
std::string PackageBytes(std::string_view blocks, bool is_protected = false);
std::string Version3Bytes(std::string_view blocks);

/// `package` with the CRC in its header set right.
std::string Resealed(std::string package);

}  // namespace qlm::test
