// Quillmar_IStuffDPF's operations on whole packages. Those on blocks are in blocks.cpp.

#include "core/package/manager.h"

#include <Quillmar/Main.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/draft_file.h"
#include "core/internals.h"
#include "core/log.h"
#include "core/package/mending.h"
#include "core/package/preamble.h"
#include "core/package/version3.h"
#include "core/platform/file_lock.h"

namespace qlm {
namespace {

using platform::File;

constexpr std::size_t kMaxPathLength = 255;

constexpr int kNotCreated = -1;

/// Logs why `operation` failed. @return 0.
int Refuse(const char* operation, const char* path, const char* reason) {
  ILogSystem.Msg(kLogError, " . [IStuffDPF->%s('%s')] Error: %s\n", operation, path, reason);
  return 0;
}

bool CheckLength(const char* operation, const char* path) {
  return std::strlen(path) <= kMaxPathLength ||
         Refuse(operation, path, std::strerror(ENAMETOOLONG));
}

/// Handles start anywhere, so that a made-up number is unlikely to be one.
int DrawFirstHandle() {
  constexpr int kRange = 333666;
  std::srand(SDL_GetTicks());
  int handle = 0;
  while (handle == 0) handle = std::rand() % kRange;
  return handle;
}

struct OpenedFile {
  File file;
  bool writable = true;
};

OpenedFile OpenFile(const char* path) {
  if (File file = File::Open(path, File::Access::kReadWrite)) return {std::move(file)};
  File file = File::Open(path, File::Access::kRead);
  if (file) {
    ILogSystem.Msg(kLogWarning,
                   " . [IStuffDPF->Open('%s')] Warning: file opened in read only mode.\n", path);
  } else {
    Refuse("Open", path, std::strerror(errno));
  }
  return {std::move(file), false};
}

/// Exchanges a version 3 file for its conversion.
bool Convert(const char* path, OpenedFile& opened) {
  if (!opened.writable) {
    return Refuse("Open", path, "it is not possible to update a DPF opened in read only mode.");
  }
  // One program converts; another that waited for it goes on with what it made.
  if (!platform::LockFile(opened.file, platform::LockKind::kExclusive, kLockWait)) {
    return Refuse("Open", path, kStaysLocked);
  }
  if (File now = File::Open(path, File::Access::kReadWrite);
      now && ReadMagic(now).MajorVersion() == '4') {
    opened.file = std::move(now);
    return true;
  }
  if (Update3to4(path, std::move(opened.file))) {
    opened.file = File::Open(path, File::Access::kReadWrite);
  }
  if (!opened.file) {
    return Refuse("Open", path, "it was not possible to update the given DPF from v3.0 to v4.0.");
  }
  ILogSystem.Msg(kLogInfo,
                 " . [IStuffDPF->Open('%s')] Info: the given DPF was updated from v3.0 to v4.0.\n",
                 path);
  return true;
}

bool EnsureVersion4(const char* path, OpenedFile& opened) {
  const Magic magic = ReadMagic(opened.file);
  if (!magic.IsPackage()) return Refuse("Open", path, "it is not a valid DPF.");
  if (magic.MajorVersion() == '4') return true;
  if (magic.MajorVersion() == '3') return Convert(path, opened);
  ILogSystem.Msg(kLogError, " . [IStuffDPF->Open('%s')] Error: '%.8s' version is not supported.\n",
                 path, magic.text.data());
  return false;
}

/// Makes a package that fails its check, or notes an unfinished deletion, whole again where a
/// cut-short save explains it. One that cannot be mended now is read as that save left it.
/// @return Whether it may be opened; `whole` tells whether it was mended.
bool MendOrExamine(const char* path, OpenedFile& opened, bool fails_check, bool& whole) {
  // Mended at once, or nobody else could see the package until the game's Close.
  whole =
      opened.writable && platform::LockFile(opened.file, platform::LockKind::kExclusive, kLockWait);
  const Mending mending = whole ? Mend(opened.file) : Examine(opened.file);
  if (mending == Mending::kDamaged) return Refuse("Open", path, kCorrupted);
  if (mending == Mending::kWhole) return true;
  if (whole) {
    LogMended(path, mending);
  } else if (fails_check) {
    ILogSystem.Msg(kLogWarning,
                   " . [IStuffDPF->Open('%s')] Warning: a save into the DPF was cut short and "
                   "the DPF cannot be mended now: it is read as that save left it.\n",
                   path);
  }
  return true;
}

/// Checks a version 4 file under the shared lock, unless a slot knows it, and gives it a handle.
int Register(PackageSlots& slots, const char* path, OpenedFile opened) {
  // Its changes are under this process's exclusive lock already.
  if (PackageSlot* own = slots.Changing(path)) return slots.Retain(*own);
  if (!platform::LockFile(opened.file, platform::LockKind::kShared, kLockWait)) {
    return Refuse("Open", path, kStaysLocked);
  }
  std::optional<PackageHeader> header = ReadHeader(opened.file);
  std::optional<std::uint64_t> length = opened.file.Length();
  if (!header || !length) return Refuse("Open", path, kCorrupted);

  bool whole = true;
  PackageSlot* slot = slots.Knowing(path, *length);
  if (!slot) {
    const bool fails_check = CalculateCRC(opened.file) != header->Crc();
    if (fails_check || header->Note()) {
      if (!MendOrExamine(path, opened, fails_check, whole)) return 0;
      header = ReadHeader(opened.file);
      length = opened.file.Length();
      if (!header || !length) return Refuse("Open", path, kCorrupted);
    }
    slot = slots.Vacant();
    if (!slot) {
      ILogSystem.Msg(kLogWarning,
                     " . [IStuffDPF] Warning: reached maximum limit of DPF files opened(%d).\n",
                     PackageSlots::kCount);
      return 0;
    }
    slot->package = Package(path, *length);
  }
  slot->package->Attach(std::move(opened.file), *header, opened.writable, whole);
  return slots.Retain(*slot);
}

/// @param locked_here Whether this process holds the package's exclusive lock already.
bool WriteEmptyPackage(const char* path, bool locked_here) {
  const Preamble preamble = MakePreamble(0, Quillmar.GetMakerText());
  File file = File::Open(path, File::Access::kReadWrite);
  if (!file || file.Length() < preamble.size()) {
    file = {};
    return SaveFile(path, preamble);
  }
  // What may be a package is emptied in place, because a handle may have it open.
  if (!locked_here && !platform::LockFile(file, platform::LockKind::kExclusive, kLockWait)) {
    return false;
  }
  Journal journal;
  if (journal.Overwrite(file, 0, preamble) && file.Truncate(preamble.size())) return true;
  journal.RollBack(file, 0);
  return false;
}

/// Makes an empty package where no file is, under a name of its own first: of two programs that
/// save into a package that is not there yet, one makes it and both save into it. Succeeds also
/// when another program has made it meanwhile.
bool PlaceEmptyPackage(const char* path) {
  const std::optional<std::string> target = platform::FollowLinks(path);
  if (!target) return false;
  DraftFile draft = DraftFile::Beside(*target, nullptr);
  return draft && draft.file().Write(0, MakePreamble(0, Quillmar.GetMakerText())) &&
         (draft.Replace(platform::Renaming::kOnlyIfFree) || errno == EEXIST);
}

int RefuseCreation(const char* path) {
  Refuse("Create", path, errno == EWOULDBLOCK ? kStaysLocked : std::strerror(errno));
  return kNotCreated;
}

/// Ends one Open. False when that was the last and the package's changes could not be sealed.
bool Release(PackageSlot* slot) {
  if (!slot || --slot->references > 0) return true;
  slot->handle = 0;
  const Package::Closing closing = slot->package->Close();
  if (closing == Package::Closing::kSealed) return true;
  ILogSystem.Msg(kLogError,
                 " . [IStuffDPF->Close('%s')] Error: the header could not be written (%s). %s\n",
                 slot->package->path().c_str(), std::strerror(errno),
                 closing == Package::Closing::kUndone ? "The changes were discarded."
                                                      : "The package will fail its check.");
  return false;
}

}  // namespace

int OpenOrCreate(const char* path) try {
  if (!IStuffDPF) return 0;
  if (platform::Exists(path)) return IStuffDPF->Open(path);
  if (!CheckLength("Create", path)) return kNotCreated;
  NewFolders folders(path);
  if (!PlaceEmptyPackage(path)) return RefuseCreation(path);
  folders.Keep();
  return IStuffDPF->Open(path);
} catch (const std::bad_alloc&) {
  LogOutOfMemory("IStuffDPF->Create()");
  return kNotCreated;
}

bool ScopedPackage::Close() {
  if (!*this) return true;
  return Release(Internals::Of(*IStuffDPF).slots.WithHandle(std::exchange(handle_, 0)));
}

}  // namespace qlm

using namespace qlm;

Quillmar_IStuffDPF* IStuffDPF = nullptr;

Quillmar_IStuffDPF::Quillmar_IStuffDPF()
    : state_(new PackageManager{PackageSlots(DrawFirstHandle())}) {
  ILogSystem.Msg(kLogInfo, " . [IStuffDPF] Interfaz created.\n");
}

Quillmar_IStuffDPF::~Quillmar_IStuffDPF() {
  for (PackageSlot& slot : state_->slots) {
    if (slot.handle == 0) continue;
    ILogSystem.Msg(
        kLogWarning,
        " . [IStuffDPF] Warning: '%s' DPF file was not closed on your code. Doing it now!\n",
        slot.package->path().c_str());
    slot.references = 1;
    Release(&slot);
  }
  ILogSystem.Msg(kLogInfo, " . [IStuffDPF] Interfaz deleted.\n");
}

int Quillmar_IStuffDPF::Open(const char* path) try {
  if (!path) path = "";
  if (!CheckLength("Open", path)) return 0;
  OpenedFile opened = OpenFile(path);
  if (!opened.file || !EnsureVersion4(path, opened)) return 0;
  return Register(state_->slots, path, std::move(opened));
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("IStuffDPF->Open()");
}

int Quillmar_IStuffDPF::Create(const char* path) try {
  if (!path) path = "";
  if (!CheckLength("Create", path)) return kNotCreated;
  NewFolders folders(path);
  const bool locked_here = std::ranges::any_of(state_->slots, [&](const PackageSlot& slot) {
    return slot.handle != 0 && slot.package->path() == path && slot.package->is_claimed();
  });
  if (!WriteEmptyPackage(path, locked_here)) return RefuseCreation(path);
  folders.Keep();
  for (PackageSlot& slot : state_->slots) {
    if (slot.package && slot.package->path() == path) slot.package->ForgetContent();
  }
  return Open(path);
} catch (const std::bad_alloc&) {
  LogOutOfMemory("IStuffDPF->Create()");
  return kNotCreated;
}

void Quillmar_IStuffDPF::Close(int handle) { Release(state_->slots.WithHandle(handle)); }

const char* Quillmar_IStuffDPF::GetName(int handle) const {
  const PackageSlot* slot = state_->slots.WithHandle(handle);
  return slot ? slot->package->path().c_str() : "";
}
