#pragma once

// The blocks of a package, byte by byte. docs/packages.md describes the whole file.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/bytes.h"

namespace qlm {

/// Where the blocks begin: after the magic and the header.
constexpr std::uint64_t kFirstBlockOffset = 520;

constexpr std::string_view kBlockMarker =
    "\xB7\xAE\xCE"
    "Block-Data"
    "\xCE\xAF\xB7";
constexpr std::size_t kNameSize = 32;  ///< With the terminator.
constexpr std::size_t kTypeSize = 8;

/// No two live blocks of a package have the same.
struct BlockId {
  std::string name;
  std::string type;

  bool FitsInHeader() const { return name.size() < kNameSize && type.size() < kTypeSize; }
  auto operator<=>(const BlockId&) const = default;  // NOLINT(modernize-use-nullptr): misfires
};

struct BlockHeader {
  BlockId id;
  std::uint8_t mode = 0;
  std::uint32_t size = 0;
  std::uint32_t stored_size = 0;
};

using BlockHeaderBytes = std::array<std::byte, 64>;

/// Empty when the bytes are too few, or the name or the type lacks its terminator.
std::optional<BlockHeader> ParseBlockHeader(Bytes bytes);

BlockHeaderBytes EncodeBlockHeader(const BlockHeader& header);

/// Changes the name and the type into those of a deleted block, and nothing else.
void MarkDeleted(BlockHeaderBytes& header);

/// The bytes of a block header that MarkDeleted may change: the name's first two, then the type.
using MarkedBytes = std::array<std::byte, 2 + kTypeSize>;
MarkedBytes MarkedPart(const BlockHeaderBytes& header);
void PutMarkedPart(BlockHeaderBytes& header, const MarkedBytes& part);

/// The zeros that follow `stored_size` bytes of data, up to a multiple of 8.
Bytes PaddingAfter(std::uint32_t stored_size);

/// A block and its place in the file.
struct Block {
  std::uint64_t offset = 0;  ///< Of its marker.
  BlockHeader header;

  std::uint64_t HeaderOffset() const { return offset + kBlockMarker.size(); }
  std::uint64_t DataOffset() const { return HeaderOffset() + sizeof(BlockHeaderBytes); }
  std::uint64_t DataEnd() const { return DataOffset() + header.stored_size; }
  std::uint64_t End() const { return DataEnd() + PaddingAfter(header.stored_size).size(); }
};

}  // namespace qlm
