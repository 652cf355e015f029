#include "core/platform/window_driver.h"

namespace qlm::platform {

// SDL knows none of the names here. Putting one into SDL_VIDEODRIVER would override what the user
// set there, and keep every SDL program started from this one from opening a window.
void RequestWindowDriver(const char*) {}

}  // namespace qlm::platform
