#include "core/platform/window_driver.h"

#include <windows.h>

#include <string_view>

namespace qlm::platform {
namespace {

// SDL reads the process's environment, not the C runtime's copy of it.
constexpr const char* kVariable = "SDL_VIDEODRIVER";

/// The drivers that a renderer code chooses. Any other that the user set, such as "dummy", stays.
bool IsRendererDriver(std::string_view name) { return name == "windib" || name == "directx"; }

}  // namespace

void RequestWindowDriver(const char* name) {
  char set[16] = "";
  const DWORD length = GetEnvironmentVariableA(kVariable, set, sizeof set);
  if (length > 0 && (length >= sizeof set || !IsRendererDriver(set))) return;
  // The OpenGL renderer wraps the GDI driver, which always exists.
  SetEnvironmentVariableA(kVariable, IsRendererDriver(name) ? name : "windib");
}

}  // namespace qlm::platform
