#include "core/package/mending.h"

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <optional>

#include "core/crc32.h"
#include "core/local_time.h"
#include "core/log.h"
#include "core/package/block_index.h"
#include "core/package/preamble.h"

namespace qlm {
namespace {

/// Goes on with the CRC over the bytes from `from` to `to`.
std::optional<std::uint32_t> CrcOfRange(const platform::File& file, std::uint64_t from,
                                        std::uint64_t to, std::uint32_t crc) {
  std::array<std::byte, kChunkSize> chunk;
  while (from < to) {
    const std::span<std::byte> part =
        std::span(chunk).first(std::min<std::uint64_t>(chunk.size(), to - from));
    if (!file.Read(from, part)) return std::nullopt;
    crc = Crc32(part, crc);
    from += part.size();
  }
  return crc;
}

/// Writes `header` with a new seal and without a note, and waits for the disk.
bool Reseal(platform::File& file, PackageHeader header) {
  const std::optional<std::uint32_t> crc = CalculateCRC(file);
  if (!crc) return false;
  header.ClearNote();
  header.Seal(LocalTimeText().data(), *crc);
  return file.Write(kHeaderOffset, header.stored()) && file.Commit();
}

/// A deletion that was noted and may have been marked, but was not sealed. Finished unless the
/// file is only `examined`.
Mending CompleteDeletion(platform::File& file, bool examined, const PackageHeader& header,
                         const PackageHeader::DeletionNote& note) {
  const std::optional<std::uint64_t> length = file.Length();
  BlockHeaderBytes bytes;
  if (!length || note.header_offset < kFirstBlockOffset || !file.Read(note.header_offset, bytes)) {
    return Mending::kDamaged;
  }
  // The header vouches for the blocks as they were before the mark.
  PutMarkedPart(bytes, note.original);
  std::optional<std::uint32_t> crc = CrcOfRange(file, kFirstBlockOffset, note.header_offset, 0);
  if (crc) crc = Crc32(bytes, *crc);
  if (crc) crc = CrcOfRange(file, note.header_offset + bytes.size(), *length, *crc);
  if (crc != header.Crc()) return Mending::kDamaged;
  if (examined) return Mending::kCompleted;

  MarkDeleted(bytes);
  if (!file.Write(note.header_offset, bytes) || !file.Commit()) return Mending::kDamaged;
  return Reseal(file, header) ? Mending::kCompleted : Mending::kDamaged;
}

/// Whether what the file holds from `offset` on begins as a block does, as far as it goes: the
/// tail that an append leaves when it is cut short.
bool StartsAsBlock(const platform::File& file, std::uint64_t offset) {
  std::array<std::byte, kBlockMarker.size()> start;
  const std::optional<std::size_t> size = file.ReadSome(offset, start);
  return size && *size > 0 && AsText(Bytes(start).first(*size)) == kBlockMarker.substr(0, *size);
}

/// Blocks that were appended, wholly or in part, after the header was sealed. Cut off unless the
/// file is only `examined`.
Mending CutBack(platform::File& file, bool examined, const PackageHeader& header) {
  const std::optional<std::uint64_t> length = file.Length();
  std::optional<std::uint64_t> sealed_end;
  std::uint64_t end = kFirstBlockOffset;
  std::uint32_t crc = 0;
  // A block that the file cannot hold is the one whose append was cut short.
  for (Scan scan = ScanForBlock(file, end);
       scan.outcome == Scan::kFound && length && scan.block.End() <= *length;
       scan = ScanForBlock(file, scan.block.DataEnd())) {
    if (crc == header.Crc()) sealed_end = end;
    const std::optional<std::uint32_t> next = CrcOfRange(file, end, scan.block.End(), crc);
    if (!next) return Mending::kDamaged;
    crc = *next;
    end = scan.block.End();
  }
  if (crc == header.Crc()) sealed_end = end;
  if (!sealed_end || !StartsAsBlock(file, *sealed_end)) return Mending::kDamaged;
  if (examined) return Mending::kCutBack;
  return file.Truncate(*sealed_end) && file.Commit() ? Mending::kCutBack : Mending::kDamaged;
}

Mending MendOrExamine(platform::File& file, bool examined) {
  const std::optional<PackageHeader> header = ReadHeader(file);
  if (!header) return Mending::kDamaged;
  const std::optional<PackageHeader::DeletionNote> note = header->Note();
  if (note) return CompleteDeletion(file, examined, *header, *note);
  const std::optional<std::uint32_t> crc = CalculateCRC(file);
  if (!crc) return Mending::kDamaged;
  return *crc == header->Crc() ? Mending::kWhole : CutBack(file, examined, *header);
}

}  // namespace

Mending Mend(platform::File& file) { return MendOrExamine(file, false); }

Mending Examine(platform::File& file) { return MendOrExamine(file, true); }

}  // namespace qlm

namespace qlm {

void LogMended(const char* path, Mending mending) {
  const char* how = mending == Mending::kCompleted
                        ? "a block replaced by a save that was cut short is now deleted."
                        : "blocks that were added after its last seal were cut off.";
  ILogSystem.Msg(kLogWarning, " . [IStuffDPF] Warning: '%s' was mended: %s\n", path, how);
}

}  // namespace qlm
