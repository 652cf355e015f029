#include "core/platform/sockets.h"

#include <pthread.h>
#include <sys/socket.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <ctime>

namespace qlm::platform {
namespace {

// How the host keeps a send from raising SIGPIPE: Linux by a flag of each send, macOS, which has no
// such flag, by an option of the socket.
#ifdef MSG_NOSIGNAL
constexpr int kQuietFlags = MSG_NOSIGNAL;
constexpr int kQuietOption = 0;
#else
constexpr int kQuietFlags = 0;
constexpr int kQuietOption = SO_NOSIGPIPE;
#endif

/// How SDL_net 1.2 begins its socket record: a flag, the host's descriptor, then the peer's
/// address, to which SDLNet_TCP_GetPeerAddress points. That pointer tells whether a record is of
/// this form.
struct SocketRecordStart {
  int ready;
  int descriptor;
  IPaddress peer;
};

/// The host's descriptor of a connected socket; -1 for a server socket, which has no peer, or for
/// a record of another form.
int DescriptorOf(TCPsocket socket) {
  const auto* start = reinterpret_cast<const std::byte*>(socket);
  const auto* peer = reinterpret_cast<const std::byte*>(SDLNet_TCP_GetPeerAddress(socket));
  if (!peer || peer != start + offsetof(SocketRecordStart, peer)) return -1;
  int descriptor = -1;
  std::memcpy(&descriptor, start + offsetof(SocketRecordStart, descriptor), sizeof descriptor);
  return descriptor;
}

/// Keeps SIGPIPE from being delivered to this thread while it lives, for a send through SDL_net,
/// which sends without the host's guard. Ignoring the signal for the whole process would change
/// the game's handling of it; so the signal is blocked in the calling thread alone, and one that
/// the send raised is taken off again before the mask is put back. A SIGPIPE that was already
/// waiting is left waiting.
class PipeSignalBlock {
 public:
  PipeSignalBlock() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    was_pending_ = IsPending();
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }

  ~PipeSignalBlock() {
    const int error = errno;
    if (!was_pending_ && IsPending()) {
      const timespec no_wait{};
      while (sigtimedwait(&pipe_, nullptr, &no_wait) < 0 && errno == EINTR) continue;
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    errno = error;
  }

  PipeSignalBlock(const PipeSignalBlock&) = delete;
  PipeSignalBlock& operator=(const PipeSignalBlock&) = delete;

 private:
  static bool IsPending() {
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  }

  sigset_t pipe_{};
  sigset_t previous_{};
  bool was_pending_ = false;
};

/// Through SDL_net, which gives a server socket its own reason to fail; and for a socket that the
/// host cannot keep from raising SIGPIPE.
SendResult SendThroughSdlNet(TCPsocket socket, const std::byte* data, std::size_t size) {
  const int wanted = static_cast<int>(size);
  const PipeSignalBlock block;
  errno = 0;  // SDL_net gives no reason of its own when the host refuses the bytes.
  const int sent = SDLNet_TCP_Send(socket, data, wanted);
  return {.sent = sent > 0 ? static_cast<std::size_t>(sent) : 0,
          .error = sent < wanted ? errno : 0};
}

}  // namespace

SendResult SendQuietly(TCPsocket socket, const std::byte* data, std::size_t size) {
  const int descriptor = DescriptorOf(socket);
  if (descriptor < 0) return SendThroughSdlNet(socket, data, size);
  if constexpr (kQuietOption != 0) {
    // A socket that the host does not make quiet goes through SDL_net, under the signal block.
    const int on = 1;
    if (setsockopt(descriptor, SOL_SOCKET, kQuietOption, &on, sizeof on) != 0) {
      return SendThroughSdlNet(socket, data, size);
    }
  }
  std::size_t sent = 0;
  while (sent < size) {
    const ssize_t taken = send(descriptor, data + sent, size - sent, kQuietFlags);
    if (taken > 0) {
      sent += static_cast<std::size_t>(taken);
    } else if (taken == 0 || errno != EINTR) {
      return {.sent = sent, .error = taken < 0 ? errno : 0};
    }
  }
  return {.sent = sent, .error = 0};
}

std::size_t SendBufferSize(TCPsocket socket) {
  const int descriptor = DescriptorOf(socket);
  int size = 0;
  socklen_t length = sizeof size;
  if (descriptor < 0 || getsockopt(descriptor, SOL_SOCKET, SO_SNDBUF, &size, &length) != 0) {
    return 0;
  }
  return size > 0 ? static_cast<std::size_t>(size) : 0;
}

}  // namespace qlm::platform
