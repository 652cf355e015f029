#pragma once

// What the network layer asks of the host beyond SDL_net.

#include <SDL_net.h>

#include <cstddef>

namespace qlm::platform {

struct SendResult {
  std::size_t sent;  ///< The bytes that went out; fewer than asked when the send failed.
  int error;         ///< Then the host's error number; 0 when the host gave none.
};

/// Sends all of the `size` bytes at `data` on `socket`, as SDLNet_TCP_Send does, in as few calls of
/// the host as it allows, and so that it cannot end the program: a connection that the peer has
/// closed makes it fail, where the host would raise SIGPIPE. The program's signal handlers and
/// masks stay as they are. A server socket fails at once, with SDL_net's reason.
///
/// A pointer and a size, not a span: a thread that SDL kills while it waits here unwinds from this
/// frame, which so holds nothing on the stack that AddressSanitizer guards.
SendResult SendQuietly(TCPsocket socket, const std::byte* data, std::size_t size);

/// The bytes that `socket` takes into its send buffer; 0 when the host does not tell.
std::size_t SendBufferSize(TCPsocket socket);

}  // namespace qlm::platform
