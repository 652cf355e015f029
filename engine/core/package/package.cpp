#include "core/package/package.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include "core/local_time.h"
#include "core/package/preamble.h"

namespace qlm {

void Package::Attach(platform::File file, const PackageHeader& header, bool writable) {
  if (unsealed_.size() > 0) return;
  file_ = std::move(file);
  protected_ = header.IsProtected();
  writable_ = writable;
}

Package::Closing Package::Close() {
  Closing closing = Closing::kSealed;
  if (unsealed_.size() > 0 && !Seal()) {
    closing = unsealed_.RollBack(file_, 0) ? Closing::kUndone : Closing::kLeftUnsealed;
    file_.Commit();
    index_ = {};
    length_ = 0;  // No package has it, so the next Open checks the file.
  }
  unsealed_ = {};
  file_ = {};
  return closing;
}

void Package::ForgetContent() {
  length_ = kFirstBlockOffset;
  index_ = {};
  unsealed_ = {};
}

std::optional<BlockBuffer> Package::Read(const Block& block) const {
  // The known length spares a system call, but the file may have grown under another name.
  if (block.End() > length_ && block.End() > file_.Length()) return std::nullopt;
  BlockBuffer stored(block.header.stored_size);
  if (!stored || !file_.Read(block.DataOffset(), stored.bytes())) return std::nullopt;
  return stored;
}

bool Package::Append(const BlockHeader& header, Bytes stored, std::span<const Block> replaces) {
  const std::uint64_t growth = Block{0, header}.End();
  const bool appended = Atomically([&] {
    return unsealed_.Append(file_, {AsBytes(kBlockMarker), EncodeBlockHeader(header), stored,
                                    PaddingAfter(header.stored_size)}) &&
           std::ranges::all_of(replaces, [&](const Block& block) { return Delete(block); });
  });
  if (appended) length_ += growth;
  return appended;
}

bool Package::Delete(const Block& block) {
  return Atomically([&] {
    BlockHeaderBytes bytes;
    if (!file_.Read(block.HeaderOffset(), bytes)) return false;
    MarkDeleted(bytes);
    if (!unsealed_.Overwrite(file_, block.HeaderOffset(), bytes)) return false;
    index_.Rename(block, ParseBlockHeader(bytes).value_or(BlockHeader{}).id);
    return true;
  });
}

Package::Fingerprint Package::TakeFingerprint() const {
  const std::optional<PackageHeader> header = ReadHeader(file_);
  return {header ? std::optional(header->Crc()) : std::nullopt, file_.WriteTime()};
}

BlockIndex& Package::Index() {
  const Fingerprint present = TakeFingerprint();
  if (std::exchange(indexed_, present) != present) index_ = {};
  return index_;
}

template <class Change>
bool Package::Atomically(Change change) {
  if (!writable_) {
    errno = EACCES;
    return false;
  }
  const std::size_t earlier_changes = unsealed_.size();
  try {
    if (change()) {
      indexed_ = TakeFingerprint();
      return true;
    }
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
  }
  unsealed_.RollBack(file_, earlier_changes);
  return false;
}

bool Package::Seal() {
  Index();  // Or the seal would pass off someone else's writes as ours.
  return Atomically([&] {
    std::optional<PackageHeader> header = ReadHeader(file_);
    const std::optional<std::uint32_t> crc = CalculateCRC(file_);
    if (!header || !crc) return false;
    header->Seal(LocalTimeText().data(), *crc);
    const Bytes seal =
        Bytes(header->stored()).subspan(PackageHeader::kSealOffset, PackageHeader::kSealSize);
    return unsealed_.Overwrite(file_, kHeaderOffset + PackageHeader::kSealOffset, seal) &&
           file_.Commit();
  });
}

}  // namespace qlm
