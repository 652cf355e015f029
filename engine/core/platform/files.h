#pragma once

// What the engine asks of the host's file system. A failure leaves its reason in errno.

#include <string>
#include <string_view>

namespace qlm::platform {

/// Both separate the names of a path on every host, so that a game's data works on all of them.
constexpr std::string_view kSeparators = "/\\";

/// `path` as the host's C library takes it.
std::string NativePath(std::string_view path);

/// Creates one folder, unless it exists.
bool EnsureFolder(std::string_view path);

}  // namespace qlm::platform
