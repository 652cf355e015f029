#include "core/platform/sockets.h"

#include <winsock2.h>

#include <algorithm>
#include <climits>

namespace qlm::platform {

// Windows raises no signal for a connection that the peer has closed; the send just fails, and
// SDL_net's one call of the host is all that a send takes.
SendResult SendQuietly(TCPsocket socket, const std::byte* data, std::size_t size) {
  const int wanted = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
  WSASetLastError(0);
  const int sent = SDLNet_TCP_Send(socket, data, wanted);
  return {.sent = sent > 0 ? static_cast<std::size_t>(sent) : 0,
          .error = sent < wanted ? WSAGetLastError() : 0};
}

std::size_t SendBufferSize(TCPsocket) { return 0; }

}  // namespace qlm::platform
