#include "core/platform/file_lock.h"

#include <io.h>
#include <windows.h>

#include <cerrno>
#include <thread>

namespace qlm::platform {
namespace {

// Windows' locks keep others from reading and writing the bytes that they cover, so the lock
// covers one byte far past any package's end instead of the file itself.
constexpr DWORD kLockOffsetHigh = 0x40000000;

HANDLE HandleOf(const File& file) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(file.descriptor()));
}

bool Unlock(HANDLE handle) {
  OVERLAPPED place{};
  place.OffsetHigh = kLockOffsetHigh;
  return UnlockFileEx(handle, 0, 1, 0, &place) != 0;
}

}  // namespace

bool LockFile(const File& file, LockKind kind, std::chrono::milliseconds wait) {
  const HANDLE handle = HandleOf(file);
  // A Windows lock cannot change its kind: it is given up and taken anew.
  Unlock(handle);
  const DWORD flags =
      LOCKFILE_FAIL_IMMEDIATELY | (kind == LockKind::kExclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    OVERLAPPED place{};
    place.OffsetHigh = kLockOffsetHigh;
    if (LockFileEx(handle, flags, 0, 1, 0, &place)) return true;
    if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) {
      errno = EIO;
      return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      errno = EWOULDBLOCK;
      return false;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(16));
  }
}

void UnlockFile(const File& file) { Unlock(HandleOf(file)); }

}  // namespace qlm::platform
