#pragma once

#include <SDL_net.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace qlm {

/// Lets one sender at a time use each socket, so that the bytes of its packets and the order of
/// the auxes that they draw stay as they are on the wire, while senders on other sockets go on: a
/// sender that waits for its peer holds up only those that want the same socket.
class SocketTurns {
 public:
  /// The turn of one socket, held for as long as this lives; or none, when the socket was retired.
  class Turn {
   public:
    ~Turn() {
      if (turns_) turns_->Release(socket_);
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

    /// Whether the turn is held: not when the socket was retired, and so closed, before it came.
    explicit operator bool() const { return turns_ != nullptr; }

   private:
    friend SocketTurns;
    Turn(SocketTurns* turns, TCPsocket socket) : turns_(turns), socket_(socket) {}

    SocketTurns* turns_;
    TCPsocket socket_;
  };

  /// Waits until no other sender uses `socket`, then takes it; gives up when it is retired first.
  [[nodiscard]] Turn Take(TCPsocket socket) {
    std::unique_lock hold(lock_);
    Waiter waiter{.socket = socket, .retired = false};
    waiting_.push_back(&waiter);
    released_.wait(hold, [&] {
      const auto user = FindUser(socket);
      waiter.retired |= user != users_.end() && user->retired;
      return waiter.retired || user == users_.end();
    });
    std::erase(waiting_, &waiter);
    if (waiter.retired) return {nullptr, socket};
    users_.push_back({.socket = socket, .retired = false});
    return {this, socket};
  }

  /// Says that `socket` is about to close: those who wait for its turn give up, and so do those
  /// who come for it until the turn under way, if any, ends. For the one who holds the turn, or
  /// who closes the socket under a sender that never gives the turn back.
  void Retire(TCPsocket socket) {
    {
      const std::lock_guard hold(lock_);
      if (const auto user = FindUser(socket); user != users_.end()) user->retired = true;
      for (Waiter* waiter : waiting_) waiter->retired |= waiter->socket == socket;
    }
    released_.notify_all();
  }

  /// The senders that wait for the turn of `socket`.
  std::size_t Waiting(TCPsocket socket) const {
    const std::lock_guard hold(lock_);
    return static_cast<std::size_t>(std::ranges::count(waiting_, socket, &Waiter::socket));
  }

 private:
  struct User {
    TCPsocket socket;
    bool retired;
  };
  struct Waiter {
    TCPsocket socket;
    bool retired;
  };

  std::vector<User>::iterator FindUser(TCPsocket socket) {
    return std::ranges::find(users_, socket, &User::socket);
  }

  void Release(TCPsocket socket) {
    {
      const std::lock_guard hold(lock_);
      users_.erase(FindUser(socket));
    }
    released_.notify_all();
  }

  mutable std::mutex lock_;
  std::condition_variable released_;
  std::vector<User> users_;       ///< The sockets in use; seldom more than a few.
  std::vector<Waiter*> waiting_;  ///< Those who wait, on their stacks.
};

}  // namespace qlm
