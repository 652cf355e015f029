#pragma once

// What the network layer asks of the host beyond SDL_net.

#include <SDL_net.h>

#include <cstddef>
#include <span>

namespace qlm::platform {

struct SendResult {
  int sent;   ///< The bytes that went out; less than asked when the send failed.
  int error;  ///< Then the host's error number; 0 when the host gave none.
};

/// SDLNet_TCP_Send of `bytes`, at most what an int counts, which cannot end the program: a
/// connection that the peer has closed makes it fail, where the host would raise SIGPIPE. The
/// program's signal handlers and masks stay as they are.
SendResult SendQuietly(TCPsocket socket, std::span<const std::byte> bytes);

}  // namespace qlm::platform
