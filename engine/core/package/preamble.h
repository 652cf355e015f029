#pragma once

// What stands before the blocks in a package file: the magic, and the header that vouches for them.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/package/format.h"
#include "core/package/header.h"
#include "core/platform/files.h"

namespace qlm {

constexpr std::uint64_t kHeaderOffset = 8;

/// How much of a package is in memory at once while it is checked or copied.
constexpr std::size_t kChunkSize = 0x10000;

struct Magic {
  std::array<char, kHeaderOffset> text{};  ///< Not terminated. Zeros where the file has ended.

  bool IsPackage() const { return std::string_view(text.data(), text.size()).starts_with("DPFv"); }
  char MajorVersion() const { return text[4]; }
};

Magic ReadMagic(const platform::File& file);

/// Empty when the file is too short.
std::optional<PackageHeader> ReadHeader(const platform::File& file);

/// The CRC-32 of the blocks. A failure is logged.
std::optional<std::uint32_t> CalculateCRC(const platform::File& file);

using Preamble = std::array<std::byte, kFirstBlockOffset>;

/// The start of a new package whose blocks have this `crc`.
/// @param creation_date Empty for the present.
Preamble MakePreamble(std::uint32_t crc, std::string_view maker,
                      std::optional<std::string_view> creation_date = std::nullopt);

}  // namespace qlm
