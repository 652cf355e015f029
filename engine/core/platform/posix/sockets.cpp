#include "core/platform/sockets.h"

#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <ctime>

namespace qlm::platform {
namespace {

/// Keeps SIGPIPE from being delivered to this thread while it lives. SDL_net sends without
/// MSG_NOSIGNAL, and ignoring the signal for the whole process would change the game's handling of
/// it; so the signal is blocked in the calling thread alone, and one that the send raised is taken
/// off again before the mask is put back. A SIGPIPE that was already waiting is left waiting.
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

}  // namespace

SendResult SendQuietly(TCPsocket socket, std::span<const std::byte> bytes) {
  const int size = static_cast<int>(bytes.size());
  const PipeSignalBlock block;
  errno = 0;  // SDL_net gives no reason of its own when the host refuses the bytes.
  const int sent = SDLNet_TCP_Send(socket, bytes.data(), size);
  return {.sent = sent, .error = sent < size ? errno : 0};
}

}  // namespace qlm::platform
