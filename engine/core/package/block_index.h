#pragma once

// A package has no directory: its blocks are found by scanning for their markers.

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/package/format.h"
#include "core/platform/files.h"

namespace qlm {

struct Scan {
  enum Outcome {
    kFound,
    kEnd,
    kUnreadable,     ///< A read failed, or the file ends in what may be a marker.
    kHeaderMissing,  ///< The file ends with a marker.
    kHeaderDamaged,
  };

  Outcome outcome;
  std::uint64_t start;  ///< Where the scan began.
  Block block{};        ///< When found.
};

/// Looks for the first block at or after `start`.
Scan ScanForBlock(const platform::File& file, std::uint64_t start);

/// Remembers the blocks that searches have passed, so that a package is scanned only once.
/// Its owner drops it when the file changes; and still, each block is read anew when it is used.
class BlockIndex {
 public:
  /// The first block with this `id`, or the scan that ended the search.
  Scan Find(const platform::File& file, const BlockId& id);

  /// Every block with this `id`, in the order of the file; nothing when the blocks do not end
  /// cleanly with the file, as then some of them may not have been found.
  std::optional<std::vector<Block>> FindAll(const platform::File& file, const BlockId& id);

  /// Whether the blocks end with the file, so that one appended to it would be found.
  bool EndsCleanly(const platform::File& file);

  /// Notes that `block` now goes by another id.
  void Rename(const Block& block, BlockId id);

 private:
  Scan Advance(const platform::File& file);

  std::set<std::pair<BlockId, std::uint64_t>> offsets_;
  std::uint64_t scanned_to_ = kFirstBlockOffset;
};

}  // namespace qlm
