#include "core/platform/file_lock.h"

#include <sys/file.h>

#include <cerrno>
#include <thread>

namespace qlm::platform {

bool LockFile(const File& file, LockKind kind, std::chrono::milliseconds wait) {
  // flock, not fcntl: its locks belong to the open file, so closing another descriptor of the
  // same file in this process keeps them.
  const int operation = (kind == LockKind::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    if (::flock(file.descriptor(), operation) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) {
      errno = EWOULDBLOCK;
      return false;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(16));
  }
}

void UnlockFile(const File& file) { ::flock(file.descriptor(), LOCK_UN); }

}  // namespace qlm::platform
