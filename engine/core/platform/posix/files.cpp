#include "core/platform/files.h"

#include <sys/stat.h>

#include <algorithm>

namespace qlm::platform {

std::string NativePath(std::string_view path) {
  std::string native(path);
  std::ranges::replace(native, '\\', '/');
  return native;
}

bool EnsureFolder(std::string_view path) {
  const std::string native = NativePath(path);
  struct stat status {};
  return ::mkdir(native.c_str(), 0777) == 0 ||
         (::stat(native.c_str(), &status) == 0 && S_ISDIR(status.st_mode));
}

}  // namespace qlm::platform
