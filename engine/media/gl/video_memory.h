#pragma once

// Surfaces in video memory outlive the renderer's video. When it stops they become plain memory,
// and its next start puts them back in video memory, where its next mode uploads them again, as
// the loaders upload a new picture.

#include "media/gl/device.h"

namespace qlm::gl {

/// Surfaces in video memory, with their texture sets if they have any.
using VideoMemory = decltype(Device::hardware);

/// Takes `surfaces` out of video memory, their textures being deleted already, until TakeBack.
/// Those freed meanwhile are forgotten.
void SetAside(VideoMemory surfaces);

/// @return What was set aside last, in video memory again.
VideoMemory TakeBack();

}  // namespace qlm::gl
