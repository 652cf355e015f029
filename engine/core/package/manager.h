#pragma once

// The package manager's state, and what it does for the engine beyond its public operations.

#include <Quillmar/IStuffDPF.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/package/slots.h"

namespace qlm {

struct PackageManager {
  PackageSlots slots;
  std::uint64_t search_position = kFirstBlockOffset;  ///< Where FindNext goes on.
};

constexpr char kNameTooLong[] =
    "name or type are too long. Maximum chars for name is 32 and 8 for type.";

constexpr char kStaysLocked[] = "another program is changing the DPF and did not finish in time.";
constexpr char kCorrupted[] = "the given DPF is corrupted.";

inline bool FitsAsBlockName(std::string_view name) { return name.size() < kNameSize; }

/// The public record for a header, without data.
sDataBlock RecordOf(const BlockHeader& header);

/// AddData that also deletes every block of the same name and of `old_type`. It does all or
/// nothing. Needs IStuffDPF.
int ReplaceBlock(int handle, const char* old_type, const BlockId& id, std::uint8_t mode,
                 Bytes data);

/// GetName, also while there is no IStuffDPF.
inline const char* PackageName(int handle) { return IStuffDPF ? IStuffDPF->GetName(handle) : ""; }

/// Whether this is an open package that was not opened for reading only. Needs IStuffDPF.
bool IsWritable(int handle);

/// Owns what LoadBlock gives. False when that failed.
class LoadedBlock {
 public:
  LoadedBlock(int handle, const char* type, const char* name) {
    if (IStuffDPF) IStuffDPF->LoadBlock(handle, type, name, &record_);
    data_.reset(record_.data);
  }

  explicit operator bool() const { return data_ != nullptr; }
  std::uint8_t mode() const { return record_.mode; }
  Bytes bytes() const { return data_ ? AsBytes({data_.get(), record_.size}) : Bytes(); }

 private:
  sDataBlock record_{};
  std::unique_ptr<const char[]> data_;
};

/// Owns one Open or Create of a package.
class ScopedPackage {
 public:
  /// Takes what Open or Create gave, which may be their failure.
  explicit ScopedPackage(int handle) : handle_(handle) {}
  ScopedPackage(const ScopedPackage&) = delete;
  ScopedPackage& operator=(const ScopedPackage&) = delete;
  ~ScopedPackage() { Close(); }

  explicit operator bool() const { return handle_ > 0; }
  int handle() const { return handle_; }

  /// False when there were changes and they could not be sealed.
  bool Close();

 private:
  int handle_;
};

/// Opens the package at `path`, or creates it where no file is: what Open or Create gives. Of two
/// programs that do this at once for a package that is not there yet, neither empties the
/// package that the other made.
int OpenOrCreate(const char* path);

/// Opens the package at `path`. Used as a temporary, it lasts for the call that it is passed to.
inline ScopedPackage OpenPackage(const char* path) {
  return ScopedPackage(IStuffDPF ? IStuffDPF->Open(path) : 0);
}

}  // namespace qlm
