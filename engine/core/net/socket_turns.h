#pragma once

#include <SDL_net.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace qlm {

/// Lets one sender at a time use each socket, so that the bytes of its packets and the order of
/// the auxes that they draw stay as they are on the wire, while senders on other sockets go on: a
/// sender that waits for its peer holds up only those that want the same socket.
class SocketTurns {
 public:
  /// The turn of one socket, held for as long as this lives.
  class Turn {
   public:
    Turn(SocketTurns& turns, TCPsocket socket) : turns_(turns), socket_(socket) {}
    ~Turn() { turns_.Release(socket_); }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

   private:
    SocketTurns& turns_;
    TCPsocket socket_;
  };

  /// Waits until no other sender uses `socket`, then takes it.
  [[nodiscard]] Turn Take(TCPsocket socket) {
    std::unique_lock hold(lock_);
    released_.wait(hold, [&] { return std::ranges::find(busy_, socket) == busy_.end(); });
    busy_.push_back(socket);
    return {*this, socket};
  }

 private:
  void Release(TCPsocket socket) {
    {
      const std::lock_guard hold(lock_);
      busy_.erase(std::ranges::find(busy_, socket));
    }
    released_.notify_all();
  }

  std::mutex lock_;
  std::condition_variable released_;
  std::vector<TCPsocket> busy_;  ///< The sockets in use; seldom more than a few.
};

}  // namespace qlm
