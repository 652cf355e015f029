/*
 * Carries out changes to one open package file under its lock and keeps what is known of it in
 * step with the disk. A change needs Claim first, which compares the file's fingerprint with the
 * last checked one and mends the file only if they differ. Writes then go through Atomically and
 * the journal in unsealed_, which can take them back. Append and Delete leave the header's CRC
 * stale until Close seals it, while Commit seals at once. The block index is dropped when the
 * fingerprint shows a write that did not come from here.
 */
#include "core/package/package.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include "core/local_time.h"
#include "core/log.h"
#include "core/package/mending.h"
#include "core/package/preamble.h"
#include "core/platform/file_lock.h"

namespace qlm {

void Package::Attach(platform::File file, const PackageHeader& header, bool writable, bool whole) {
  // The present file still holds the exclusive lock and the journal refers to it, so replacing it
  // here would lose changes not yet sealed.
  if (HoldsChanges()) return;
  file_ = std::move(file);
  protected_ = header.IsProtected();
  writable_ = writable;
  claimed_ = false;
  // The empty fingerprint differs from that of a readable file, which sends the first Claim on to
  // Mend. It is taken before the unlock, while Open's lock still stands.
  checked_ = whole ? TakeFingerprint() : Fingerprint{};
  platform::UnlockFile(file_);
}

bool Package::Claim() {
  if (claimed_) return true;
  if (!writable_) {
    errno = EACCES;
    return false;
  }
  if (!platform::LockFile(file_, platform::LockKind::kExclusive, kLockWait)) return false;
  claimed_ = true;
  // Compared only under the lock, so that the answer holds until Unclaim. A match spares reading
  // the whole file for its CRC.
  if (TakeFingerprint() == checked_) return true;
  switch (const Mending mending = Mend(file_)) {
    case Mending::kWhole:
      break;
    case Mending::kCompleted:
    case Mending::kCutBack:
      LogMended(path_.c_str(), mending);
      break;
    case Mending::kDamaged:
      // Comes before errno is set, because unlocking may change errno.
      Unclaim();
      errno = EBADMSG;
      return false;
  }
  // Mend may have cut blocks off. If the length cannot be had, 0 keeps Is from matching a real
  // package.
  length_ = file_.Length().value_or(0);
  checked_ = TakeFingerprint();
  return true;
}

void Package::Unclaim() {
  if (!claimed_ || HoldsChanges()) return;
  platform::UnlockFile(file_);
  claimed_ = false;
}

bool Package::Share() {
  return claimed_ || platform::LockFile(file_, platform::LockKind::kShared, kLockWait);
}

void Package::Unshare() {
  if (!claimed_) platform::UnlockFile(file_);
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
  file_ = {};  // Which lets go of its lock.
  claimed_ = false;
  return closing;
}

void Package::ForgetContent() {
  length_ = kFirstBlockOffset;
  index_ = {};
  // Must precede Unclaim, which keeps the lock as long as the journal has entries.
  unsealed_ = {};
  Unclaim();
}

// A length that cannot be read compares as less than any number, so the block then counts as out
// of reach.
std::optional<BlockBuffer> Package::Read(const Block& block) const {
  // The known length spares a system call, but the file may have grown under another name.
  if (block.End() > length_ && block.End() > file_.Length()) return std::nullopt;
  BlockBuffer stored(block.header.stored_size);
  if (!stored || !file_.Read(block.DataOffset(), stored.bytes())) return std::nullopt;
  return stored;
}

bool Package::Append(const BlockHeader& header, Bytes stored, std::span<const Block> replaces) {
  // A block placed at offset 0 ends at its own full size, with marker, header and padding counted.
  const std::uint64_t growth = Block{0, header}.End();
  const bool appended = Atomically([&] {
    return unsealed_.Append(file_, {AsBytes(kBlockMarker), EncodeBlockHeader(header), stored,
                                    PaddingAfter(header.stored_size)}) &&
           std::ranges::all_of(replaces, [&](const Block& block) { return Delete(block); });
  });
  if (appended) length_ += growth;
  return appended;
}

bool Package::Commit(const BlockHeader& header, Bytes stored, std::span<const Block> replaces) {
  const std::uint64_t growth = Block{0, header}.End();
  const bool committed = Atomically([&] {
    // The new block is whole on disk before any header vouches for it, and each old one is
    // marked only under a header that notes how to finish the mark.
    if (HoldsChanges() && !Seal()) return false;
    const std::optional<PackageHeader> base = ReadHeader(file_);
    if (!base || !unsealed_.Append(file_, {AsBytes(kBlockMarker), EncodeBlockHeader(header), stored,
                                           PaddingAfter(header.stored_size)})) {
      return false;
    }
    // Replacing two blocks writes the header three times: with a note before each mark, then
    // without one. Each note keeps the bytes from before its mark, which Mend puts back to check
    // the CRC.
    for (const Block& block : replaces) {
      BlockHeaderBytes bytes;
      if (!file_.Read(block.HeaderOffset(), bytes)) return false;
      const PackageHeader::DeletionNote note{block.HeaderOffset(), MarkedPart(bytes)};
      if (!WriteSeal(*base, &note) || !Delete(block)) return false;
    }
    return WriteSeal(*base, nullptr);
  });
  if (!committed) return false;
  length_ += growth;
  // Sealed changes must not be rolled back by a later failure, and an empty journal lets Unclaim
  // release the lock.
  unsealed_ = {};
  checked_ = TakeFingerprint();
  return true;
}

// Takes the header by value, so a note set here does not reach the caller's copy. The overwrite is
// journaled, which lets a failed Commit restore the earlier header.
bool Package::WriteSeal(PackageHeader header, const PackageHeader::DeletionNote* note) {
  if (!file_.Commit()) return false;
  const std::optional<std::uint32_t> crc = CalculateCRC(file_);
  if (!crc) return false;
  header.Seal(LocalTimeText().data(), *crc);
  if (note) header.SetNote(*note);
  return unsealed_.Overwrite(file_, kHeaderOffset, header.stored()) && file_.Commit();
}

// The block keeps its place and size and only its header changes, so length_ stays as it is.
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
  return {header ? std::optional(header->Crc()) : std::nullopt, file_.WriteTime(), file_.Length()};
}

BlockIndex& Package::Index() {
  const Fingerprint present = TakeFingerprint();
  if (std::exchange(indexed_, present) != present) index_ = {};
  return index_;
}

// Calls may nest, as when Append calls Delete: the inner one undoes its own entries, and the outer
// one then undoes the rest.
template <class Change>
bool Package::Atomically(Change change) {
  if (!writable_) {
    errno = EACCES;
    return false;
  }
  const std::size_t earlier_changes = unsealed_.size();
  try {
    if (change()) {
      // Our own write has changed the fingerprint; without this, Index would take it for someone
      // else's and start over.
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
  const bool sealed = Atomically([&] {
    std::optional<PackageHeader> header = ReadHeader(file_);
    // The blocks reach the disk before the header that vouches for them.
    const std::optional<std::uint32_t> crc = file_.Commit() ? CalculateCRC(file_) : std::nullopt;
    if (!header || !crc) return false;
    header->Seal(LocalTimeText().data(), *crc);
    // Only the seal's bytes are replaced. The journal is not emptied here, so Close can still undo
    // everything when sealing fails.
    const Bytes seal =
        Bytes(header->stored()).subspan(PackageHeader::kSealOffset, PackageHeader::kSealSize);
    return unsealed_.Overwrite(file_, kHeaderOffset + PackageHeader::kSealOffset, seal) &&
           file_.Commit();
  });
  if (sealed) checked_ = TakeFingerprint();
  return sealed;
}

}  // namespace qlm
