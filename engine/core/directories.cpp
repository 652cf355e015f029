#include <Quillmar/Main.h>

#include <new>
#include <string_view>

#include "core/log.h"
#include "core/platform/files.h"

using namespace qlm;

int Quillmar_Main::MakeDirectories(const char* path) try {
  const std::string_view text = path ? path : "";
  std::size_t end = text.find_first_of(platform::kSeparators);
  if (end == std::string_view::npos) return 0;

  for (; end != std::string_view::npos; end = text.find_first_of(platform::kSeparators, end + 1)) {
    if (!platform::EnsureFolder(text.substr(0, end + 1))) return 0;
  }
  return 1;
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("Quillmar.MakeDirectories()");
}
