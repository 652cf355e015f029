/*
 * Scans a package for block markers and indexes the blocks it passes. ScanForBlock keeps no state;
 * Advance runs it from scanned_to_, and Find and EndsCleanly repeat Advance as far as they need.
 * FindAll has EndsCleanly index the whole file first. An indexed offset is scanned again before
 * use, and a mismatch empties the index.
 */
#include "core/package/block_index.h"

#include <algorithm>

namespace qlm {
namespace {

constexpr std::size_t kPrefixSize = kBlockMarker.size() + sizeof(BlockHeaderBytes);

/// Concludes a scan from `rest`, which starts with a marker and holds what there is of a header.
Scan AtMarker(std::string_view rest, std::uint64_t offset, std::uint64_t start) {
  rest.remove_prefix(kBlockMarker.size());
  if (rest.empty()) return {Scan::kHeaderMissing, start};
  std::optional<BlockHeader> header = ParseBlockHeader(AsBytes(rest));
  if (!header) return {Scan::kHeaderDamaged, start};
  return {Scan::kFound, start, {offset, std::move(*header)}};
}

/// Concludes a scan from the last bytes of the file, which hold no whole marker.
Scan AtEnd(std::string_view rest, std::uint64_t start) {
  // A marker cut off by the end leaves at most its size less one byte, so only that tail matters.
  // Its first byte anywhere in there makes the end doubtful.
  rest.remove_prefix(rest.size() - std::min(rest.size(), kBlockMarker.size() - 1));
  const bool cut_short = rest.find(kBlockMarker.front()) != std::string_view::npos;
  return {cut_short ? Scan::kUnreadable : Scan::kEnd, start};
}

}  // namespace

Scan ScanForBlock(const platform::File& file, std::uint64_t start) {
  // The windows overlap, so that each marker lies in one of them together with its header.
  std::array<std::byte, 1024> buffer;
  constexpr std::size_t kStep = sizeof buffer - kPrefixSize;

  for (std::uint64_t offset = start;; offset += kStep) {
    const std::optional<std::size_t> size = file.ReadSome(offset, buffer);
    if (!size) return {Scan::kUnreadable, start};
    const std::string_view window = AsText(Bytes(buffer).first(*size));
    const bool last = window.size() < buffer.size();

    const std::size_t marker = window.find(kBlockMarker);
    // A marker at kStep or later is left to the next window, where it lies kStep bytes nearer the
    // front. When there is none, npos fails both bounds.
    if (marker < (last ? window.size() : kStep)) {
      return AtMarker(window.substr(marker), offset + marker, start);
    }
    if (last) return AtEnd(window, start);
  }
}

Scan BlockIndex::Find(const platform::File& file, const BlockId& id) {
  const auto known = offsets_.lower_bound({id, 0});
  if (known != offsets_.end() && known->first == id) {
    Scan scan = ScanForBlock(file, known->second);
    const Block& block = scan.block;
    // The scan may run on to a later block with the same id, hence the check of the offset.
    if (scan.outcome == Scan::kFound && block.offset == known->second && block.header.id == id) {
      return scan;
    }
    *this = {};  // The file was changed behind our back.
  }

  for (;;) {
    Scan scan = Advance(file);
    if (scan.outcome != Scan::kFound || scan.block.header.id == id) return scan;
  }
}

std::optional<std::vector<Block>> BlockIndex::FindAll(const platform::File& file,
                                                      const BlockId& id) {
  if (!EndsCleanly(file)) return std::nullopt;
  std::vector<Block> blocks;
  for (auto known = offsets_.lower_bound({id, 0}); known != offsets_.end() && known->first == id;
       ++known) {
    Scan scan = ScanForBlock(file, known->second);
    if (scan.outcome != Scan::kFound || scan.block.offset != known->second ||
        scan.block.header.id != id) {
      *this = {};  // The file was changed behind our back.
      return std::nullopt;
    }
    blocks.push_back(std::move(scan.block));
  }
  return blocks;
}

bool BlockIndex::EndsCleanly(const platform::File& file) {
  Scan::Outcome outcome = Scan::kFound;
  while (outcome == Scan::kFound) outcome = Advance(file).outcome;
  // If the last block's data is cut short, scanned_to_ lies past the end of the file, where no
  // marker can turn up; the length tells this from a clean end.
  return outcome == Scan::kEnd && file.Length() >= scanned_to_;
}

void BlockIndex::Rename(const Block& block, BlockId id) {
  // Keys in a set are const, so the node is taken out and reinserted in its new place. `block`
  // must still carry the old id.
  if (auto entry = offsets_.extract({block.header.id, block.offset})) {
    entry.value().first = std::move(id);
    offsets_.insert(std::move(entry));
  }
}

Scan BlockIndex::Advance(const platform::File& file) {
  Scan scan = ScanForBlock(file, scanned_to_);
  if (scan.outcome == Scan::kFound) {
    offsets_.emplace(scan.block.header.id, scan.block.offset);
    // Skips the data, so that marker bytes inside it start no block. Other outcomes leave the
    // position alone, and the next call retries from there.
    scanned_to_ = scan.block.DataEnd();
  }
  return scan;
}

}  // namespace qlm
