#pragma once

// Advisory locks on whole files, which every process that uses them keeps to: a package's changes
// are made under the exclusive one, and its check under the shared one.

#include <chrono>

#include "core/platform/files.h"

namespace qlm::platform {

enum class LockKind { kShared, kExclusive };

/// Takes, or changes to, a lock of `kind` on the file that `file` has open, waiting at most `wait`
/// for other processes to let go. Each open of a file holds its own lock, so two opens of one file
/// contend even within one process. Fails with EWOULDBLOCK when the wait ran out.
bool LockFile(const File& file, LockKind kind, std::chrono::milliseconds wait);

/// Lets go of the lock that `file` holds, if any.
void UnlockFile(const File& file);

}  // namespace qlm::platform
