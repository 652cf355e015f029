#pragma once

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace qlm::test {

/// Keeps the libraries loaded so far until the program ends. The OpenGL library loads its drivers
/// with each window and unloads them with it, and a leak checker could not name them any more.
inline void KeepLibrariesLoaded() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* library, std::size_t, void* found) {
        if (*library->dlpi_name) {
          static_cast<std::vector<std::string>*>(found)->emplace_back(library->dlpi_name);
        }
        return 0;
      },
      &names);
  for (const std::string& name : names) {
    if (void* library = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) {
      dlclose(library);
    }
  }
}

}  // namespace qlm::test
