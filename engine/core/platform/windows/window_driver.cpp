#include "core/platform/window_driver.h"

#include <windows.h>

#include <cstdlib>
#include <string_view>

namespace qlm::platform {
namespace {

constexpr const char* kVariable = "SDL_VIDEODRIVER";

/// The drivers that a renderer code chooses. Any other that the user set, such as "dummy", stays.
bool IsRendererDriver(std::string_view name) { return name == "windib" || name == "directx"; }

}  // namespace

// The process's environment holds what the user set, however it was set; SDL reads the C
// runtime's copy of it, which _putenv_s sets together with the process's own.
void RequestWindowDriver(const char* name) {
  char set[16] = "";
  const DWORD length = GetEnvironmentVariableA(kVariable, set, sizeof set);
  if (length > 0 && (length >= sizeof set || !IsRendererDriver(set))) return;
  // The OpenGL renderer wraps the GDI driver, which always exists.
  _putenv_s(kVariable, IsRendererDriver(name) ? name : "windib");
}

}  // namespace qlm::platform
