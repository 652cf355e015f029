#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/package/block_index.h"
#include "core/package/header.h"
#include "core/package/journal.h"
#include "core/package/storage.h"
#include "core/platform/files.h"

namespace qlm {

/// How long a change or a check waits for another program to let go of a package.
constexpr std::chrono::milliseconds kLockWait{5000};

/// A package that has passed its check. What is known of it outlasts its being open, so that
/// opening it again costs next to nothing. A failed change leaves its reason in errno.
class Package {
 public:
  Package(std::string path, std::uint64_t length) : path_(std::move(path)), length_(length) {}

  const std::string& path() const { return path_; }
  bool is_protected() const { return protected_; }
  bool is_writable() const { return writable_; }
  bool is_claimed() const { return claimed_; }

  /// Whether this is the file at `path`, still with the length that was checked or produced.
  bool Is(std::string_view path, std::uint64_t length) const {
    return path_ == path && length_ == length;
  }

  /// Goes on with a newly opened `file`, which holds the lock of Open's check and lets go of it,
  /// unless the present one has changes to seal. A package that is not `whole` is mended before
  /// its first change.
  void Attach(platform::File file, const PackageHeader& header, bool writable, bool whole);

  /// Whether it has changes that are not sealed yet, under the exclusive lock.
  bool HoldsChanges() const { return unsealed_.size() > 0; }

  /// Takes the exclusive lock before a change, and makes sure that the package is whole: another
  /// program may have changed it, or been killed while it did. Fails with EWOULDBLOCK when the
  /// lock is not had in time, and EBADMSG when the package fails its check.
  bool Claim();

  /// Lets go of the exclusive lock, unless changes wait to be sealed under it.
  void Unclaim();

  /// Takes the shared lock for a search, unless this one holds the exclusive lock. Fails with
  /// EWOULDBLOCK when it is not had in time.
  bool Share();
  void Unshare();

  enum class Closing { kSealed, kUndone, kLeftUnsealed };

  /// Seals the changes, if any, and closes the file. Failing that, it tries to undo them.
  Closing Close();

  /// Takes note that the file has been made an empty package, and lets go of its lock.
  void ForgetContent();

  Scan ScanFrom(std::uint64_t offset) const { return ScanForBlock(file_, offset); }
  Scan Find(const BlockId& id) { return Index().Find(file_, id); }
  bool CanGrow() { return Index().EndsCleanly(file_); }

  /// Every block with this `id`; nothing when some may not have been found.
  std::optional<std::vector<Block>> FindAll(const BlockId& id) {
    return Index().FindAll(file_, id);
  }

  /// The block's data as stored; empty when the file or the memory does not have that much.
  std::optional<BlockBuffer> Read(const Block& block) const;

  /// Appends a block and deletes those it `replaces`: all or nothing.
  bool Append(const BlockHeader& header, Bytes stored, std::span<const Block> replaces);

  /// Append, sealed at once together with all earlier changes, so that the package on disk is
  /// whole whatever its references. A kill at any moment leaves what Mend makes whole again, with
  /// the old blocks or the new one.
  bool Commit(const BlockHeader& header, Bytes stored, std::span<const Block> replaces);

  bool Delete(const Block& block);

 private:
  /// Changes with the file: the CRC whenever a package is sealed, the time with any other write,
  /// and the length with any append, even one within the clock's last tick.
  struct Fingerprint {
    std::optional<std::uint32_t> crc;
    std::int64_t write_time = 0;
    std::optional<std::uint64_t> length;

    bool operator==(const Fingerprint&) const = default;
  };

  Fingerprint TakeFingerprint() const;

  /// The index, emptied if anyone else has written to the file.
  BlockIndex& Index();

  /// Runs `change`, and undoes what it did if it fails.
  template <class Change>
  bool Atomically(Change change);

  bool Seal();

  /// Writes the header anew, sealed over the file as it is, with or without a note.
  bool WriteSeal(PackageHeader header, const PackageHeader::DeletionNote* note);

  std::string path_;
  std::uint64_t length_;
  BlockIndex index_;
  Fingerprint indexed_;

  platform::File file_;
  bool protected_ = false;
  bool writable_ = false;
  bool claimed_ = false;  ///< Whether it holds the exclusive lock.
  Fingerprint checked_;   ///< Of the file as last checked or sealed.
  Journal unsealed_;
};

}  // namespace qlm
