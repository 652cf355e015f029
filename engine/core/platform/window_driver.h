#pragma once

namespace qlm::platform {

/// Asks for the driver `name` ("windib", "directx" or "qlmGL") at the next start of SDL's video.
/// On a host whose SDL has no such driver the choice stays with SDL and the user.
void RequestWindowDriver(const char* name);

}  // namespace qlm::platform
