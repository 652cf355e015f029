#include "core/platform/window_driver.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace qlm::platform {
namespace {

constexpr std::string_view kVariable = "SDL_VIDEODRIVER";

/// The drivers that a renderer code chooses. Any other that the user set, such as "dummy", stays.
bool IsRendererDriver(std::string_view name) { return name == "windib" || name == "directx"; }

}  // namespace

void RequestWindowDriver(const char* name) {
  const char* set = std::getenv(kVariable.data());
  if (set && *set && !IsRendererDriver(set)) return;
  // The OpenGL renderer wraps the GDI driver, which always exists.
  const std::string_view driver = IsRendererDriver(name) ? name : "windib";
  _putenv((std::string(kVariable) + '=' + std::string(driver)).c_str());
}

}  // namespace qlm::platform
