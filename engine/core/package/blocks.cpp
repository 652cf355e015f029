// Quillmar_IStuffDPF's operations on the blocks of an open package.

#include <cerrno>
#include <cstring>
#include <new>

#include "core/internals.h"
#include "core/log.h"
#include "core/package/manager.h"

namespace qlm {
namespace {

// The results of FindFirst, FindNext and Search.
constexpr int kNoBlock = 0;
constexpr int kBlockFound = 1;
constexpr int kCannotRead = 2;

constexpr int kBlockExists = -1;

constexpr char kProtected[] = "the given DPF is protected and the key was not set.";
constexpr char kNotFound[] = "datablock was not found in the given DPF.";
constexpr char kNotLoaded[] = "datablock was not loaded successfully.";

void LogError(const char* operation, int handle, const char* reason) {
  ILogSystem.Msg(kLogError, " . [IStuffDPF->%s(%d)] Error: %s\n", operation, handle, reason);
}

std::string NotWritten() {
  if (errno == EWOULDBLOCK) return kStaysLocked;
  if (errno == EBADMSG) return kCorrupted;
  return std::string("datablock could not be written (") + std::strerror(errno) + ").";
}

/// Holds a package's exclusive lock for one operation, and then lets go of it, unless changes
/// wait to be sealed under it. Without a package there is nothing to hold.
class Claim {
 public:
  explicit Claim(Package* package) : package_(package), held_(!package || package->Claim()) {}
  Claim(const Claim&) = delete;
  Claim& operator=(const Claim&) = delete;
  ~Claim() {
    if (package_) package_->Unclaim();
  }

  explicit operator bool() const { return held_; }

 private:
  Package* package_;
  bool held_;
};

/// A field that lacks its terminator gives an id that does not fit.
BlockId IdOf(const sDataBlock& record) {
  return {{record.name, strnlen(record.name, sizeof record.name)},
          {record.type, strnlen(record.type, sizeof record.type)}};
}

Package* PackageOf(PackageManager& manager, int handle) {
  PackageSlot* slot = manager.slots.WithHandle(handle);
  return slot ? &*slot->package : nullptr;
}

struct Finding {
  int result;
  Block block{};

  int CopyTo(sDataBlock& record) const {
    if (result == kBlockFound) record = RecordOf(block.header);
    return result;
  }
};

/// Runs `search` on the package, logs what went wrong and moves the search position.
template <class Search>
Finding Find(PackageManager& manager, int handle, Search search) {
  Package* package = PackageOf(manager, handle);
  if (!package) return {kCannotRead};
  if (package->is_protected()) {
    LogError("Find", handle, kProtected);
    return {kNoBlock};
  }

  // Or a scan could come upon a block that another program is still appending.
  if (!package->Share()) {
    LogError("Find", handle, kStaysLocked);
    return {kCannotRead};
  }
  Scan scan = [&] {
    const struct Sharing {
      Package& package;
      ~Sharing() { package.Unshare(); }
    } sharing{*package};
    return search(*package);
  }();
  manager.search_position = scan.outcome == Scan::kFound ? scan.block.DataEnd() : scan.start;
  switch (scan.outcome) {
    case Scan::kFound:
      return {kBlockFound, std::move(scan.block)};
    case Scan::kEnd:
      return {kNoBlock};
    case Scan::kUnreadable:
      return {kCannotRead};
    case Scan::kHeaderMissing:
    case Scan::kHeaderDamaged:
      break;
  }
  if (scan.start == kFirstBlockOffset) {
    LogError("FindFirst", handle, "the first block was unsuccessfully loaded.");
  } else {
    LogError("FindNext", handle, "the next block was unsuccessfully loaded.");
  }
  return {scan.outcome == Scan::kHeaderMissing ? kNoBlock : kCannotRead};
}

Finding FindFrom(PackageManager& manager, int handle, std::uint64_t offset) {
  return Find(manager, handle, [&](Package& package) { return package.ScanFrom(offset); });
}

Finding FindById(PackageManager& manager, int handle, const BlockId& id) {
  return Find(manager, handle, [&](Package& package) { return package.Find(id); });
}

/// Puts the block's data into `record`. @return Null, or the reason why not.
const char* LoadData(const Package& package, const Block& block, sDataBlock& record) {
  const BlockHeader& header = block.header;
  std::optional<BlockBuffer> data = package.Read(block);
  if (!data) return kNotLoaded;

  if (header.mode == kStoreCompressed) {
    const BlockBuffer stored = std::exchange(*data, BlockBuffer(header.size));
    if (!*data) return kNotLoaded;
    if (!Decompress(stored, *data)) return "UCL failed to decompress the data block.";
  } else if (header.size > header.stored_size) {
    return kNotLoaded;
  } else if (header.mode == kStoreXored) {
    Xor(data->bytes());
  }
  // The result 0 tells the caller that there is nothing to free.
  if (header.size > 0) record.data = data->Release();
  return nullptr;
}

/// AddData, which with an `old_type` replaces the block of that type.
int Store(PackageManager& manager, int handle, sDataBlock& record, const char* old_type) try {
  const BlockId id = IdOf(record);
  const auto refuse = [&](const char* reason) {
    ILogSystem.Msg(kLogError, " . [IStuffDPF->AddData(%d,'%s')] Error: %s\n", handle,
                   id.name.c_str(), reason);
    return 0;
  };
  if (!id.FitsInHeader()) return refuse(kNameTooLong);
  Package* package = PackageOf(manager, handle);
  if (!package) return 0;
  if (package->is_protected()) return refuse(kProtected);
  if (record.size > kMaxBlockSize || (record.size > 0 && !record.data)) {
    return refuse("data is missing or too large.");
  }

  // From the search on, or another program could add the same block meanwhile. A package that
  // cannot be written fails when it is written to, as it always has.
  const Claim claim(package->is_writable() ? package : nullptr);
  if (!claim) return refuse(NotWritten().c_str());

  const bool replaces_itself = old_type && id.type == old_type;
  if (!replaces_itself && FindById(manager, handle, id).result == kBlockFound) {
    ILogSystem.Msg(kLogInfo, " . [IStuffDPF->AddData(%d,'%s')] Info: block already exists.\n",
                   handle, id.name.c_str());
    return kBlockExists;
  }
  constexpr char kNoAccess[] = "it was not possible to access to the DPF.";
  if (!package->CanGrow()) return refuse(kNoAccess);
  // Every copy, as another program may have left more than one.
  const std::optional<std::vector<Block>> replaced =
      old_type ? package->FindAll({id.name, old_type}) : std::vector<Block>();
  if (!replaced) return refuse(kNoAccess);

  const std::uint8_t mode = std::min(record.mode, kStoreXored);
  const auto stored = Pack(AsBytes({record.data, record.size}), mode);
  if (!stored) return refuse("UCL failed to compress the data block.");
  const BlockHeader header{id, mode, record.size, static_cast<std::uint32_t>(stored->size())};
  // The engine's own saves are sealed at once; a game's changes at its last Close.
  if (!(old_type ? package->Commit(header, *stored, *replaced)
                 : package->Append(header, *stored, *replaced))) {
    return refuse(NotWritten().c_str());
  }
  record.mode = header.mode;
  record.storedsize = header.stored_size;
  return static_cast<int>(header.stored_size);
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("IStuffDPF->AddData()");
}

}  // namespace

sDataBlock RecordOf(const BlockHeader& header) {
  sDataBlock record{{}, {}, header.mode, header.size, header.stored_size, nullptr};
  header.id.name.copy(record.name, sizeof record.name - 1);
  header.id.type.copy(record.type, sizeof record.type - 1);
  return record;
}

bool IsWritable(int handle) {
  const Package* package = PackageOf(Internals::Of(*IStuffDPF), handle);
  return package && package->is_writable();
}

int ReplaceBlock(int handle, const char* old_type, const BlockId& id, std::uint8_t mode,
                 Bytes data) {
  const auto size = static_cast<std::uint32_t>(std::min<std::size_t>(data.size(), UINT32_MAX));
  sDataBlock record = RecordOf({id, mode, size});
  record.data = const_cast<char*>(AsText(data).data());  // It is only read.
  return Store(Internals::Of(*IStuffDPF), handle, record, old_type);
}

}  // namespace qlm

using namespace qlm;

int Quillmar_IStuffDPF::FindFirst(int handle, sDataBlock* block) {
  state_->search_position = kFirstBlockOffset;
  return FindNext(handle, block);
}

int Quillmar_IStuffDPF::FindNext(int handle, sDataBlock* block) try {
  if (!block) return kCannotRead;
  return FindFrom(*state_, handle, state_->search_position).CopyTo(*block);
} catch (const std::bad_alloc&) {
  LogOutOfMemory("IStuffDPF->Find()");
  return kCannotRead;
}

int Quillmar_IStuffDPF::Search(int handle, sDataBlock* block) try {
  if (!block) return kCannotRead;
  const BlockId id = IdOf(*block);
  if (id.FitsInHeader()) return FindById(*state_, handle, id).CopyTo(*block);
  LogError("Search", handle, kNameTooLong);
  return kNoBlock;
} catch (const std::bad_alloc&) {
  LogOutOfMemory("IStuffDPF->Search()");
  return kCannotRead;
}

int Quillmar_IStuffDPF::LoadBlock(int handle, const char* type, const char* name,
                                  sDataBlock* block) try {
  if (!block) return 0;
  block->data = nullptr;
  // Copied before the record is cleared, because they may be its own fields.
  const BlockId id{name ? name : "", type ? type : ""};
  *block = {};
  const Package* package = PackageOf(*state_, handle);
  if (!package || !name || !type) return 0;

  const auto refuse = [&](const char* reason, bool error = true) {
    ILogSystem.Msg(error ? kLogError : kLogWarning,
                   " . [IStuffDPF->LoadBlock('%s','%s','%s')] %s: %s\n", package->path().c_str(),
                   id.type.c_str(), id.name.c_str(), error ? "Error" : "Warning", reason);
    return 0;
  };
  if (package->is_protected()) return refuse(kProtected);
  if (!id.FitsInHeader()) return refuse(kNameTooLong);

  *block = RecordOf({.id = id});
  const Finding found = FindById(*state_, handle, id);
  if (found.CopyTo(*block) != kBlockFound) return refuse(kNotFound, /*error=*/false);
  if (const char* reason = LoadData(*package, found.block, *block)) return refuse(reason);
  return static_cast<int>(block->size);
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("IStuffDPF->LoadBlock()");
}

int Quillmar_IStuffDPF::AddData(int handle, sDataBlock* block) {
  return block ? Store(*state_, handle, *block, nullptr) : 0;
}

int Quillmar_IStuffDPF::Delete(int handle, const sDataBlock* block) try {
  if (handle < 0 || !block) return 0;
  const BlockId id = IdOf(*block);
  if (!id.FitsInHeader()) {
    LogError("Delete", handle, kNameTooLong);
    return 0;
  }
  Package* package = PackageOf(*state_, handle);
  // A protected package ends in the warning below, as no block of it can be found.
  const Claim claim(package && package->is_writable() && !package->is_protected() ? package
                                                                                  : nullptr);
  if (!claim) {
    LogError("Delete", handle, NotWritten().c_str());
    return 0;
  }
  const Finding found = FindById(*state_, handle, id);
  if (found.result != kBlockFound) {
    ILogSystem.Msg(kLogWarning, " . [IStuffDPF->Delete(%d)] Warning: %s\n", handle, kNotFound);
    return 0;
  }
  if (package->Delete(found.block)) return 1;
  LogError("Delete", handle, NotWritten().c_str());
  return 0;
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("IStuffDPF->Delete()");
}
