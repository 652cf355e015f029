#include "core/platform/sockets.h"

#include <winsock2.h>

namespace qlm::platform {

// Windows raises no signal for a connection that the peer has closed; the send just fails.
SendResult SendQuietly(TCPsocket socket, std::span<const std::byte> bytes) {
  const int size = static_cast<int>(bytes.size());
  WSASetLastError(0);
  const int sent = SDLNet_TCP_Send(socket, bytes.data(), size);
  return {.sent = sent, .error = sent < size ? WSAGetLastError() : 0};
}

}  // namespace qlm::platform
