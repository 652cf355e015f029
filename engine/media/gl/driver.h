#pragma once

// The OpenGL renderer, as a driver of the engine's video layer. It draws into an OpenGL window that
// the host's own SDL driver opens, and turns surfaces in video memory into textures.

namespace qlm::gl {

/// Puts the renderer under the video layer, once SDL's video has started. SDL's video quit, through
/// the layer, takes it away again. @return False when memory ran out, with SDL's error set.
bool StartDriver();

}  // namespace qlm::gl
