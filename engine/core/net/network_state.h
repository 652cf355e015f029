#pragma once

// The network layer's state, shared by the application's thread and the layer's server and client
// threads.
//
// Locks: the state lock, which the layer always has, guards what senders share: the generators,
// the statistics, the client table, the client's own name and the failures seen. It is held only
// for a moment, never while a sender waits for its peer, and nothing else is taken under it. A
// sender holds its socket's turn from its draw of the aux to the end of its send, so that one send
// at a time goes out on each socket; it takes the state lock only inside its turn. The closing of
// the client side's socket holds its turn through the close and retires it, so that the senders
// that wait for it give up rather than send on a closed socket. A round of SendToClients holds the
// round lock throughout, and takes the turns and the state lock under it. The start-up's
// send mutex, where it was made, is held around the same moments as the state lock in Send, and
// the socket mutex serialises changes of the socket sets and the closing of sockets, before the
// rebuilding of the server's set takes the state lock. No operation holds both SDL mutexes.

#include <Quillmar/ILogSystem.h>
#include <Quillmar/INetwork.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/handles.h"
#include "core/net/generator.h"
#include "core/net/socket_turns.h"

namespace qlm {

constexpr int kClientSide = 0;
constexpr int kServerSide = 1;

constexpr int kMaxClients = 16;
constexpr std::size_t kPeerNameSize = 16;

/// As SendToClients's `only`: every client.
constexpr int kEveryClient = -1;

/// A thread state that says that the thread has ended.
constexpr std::uint8_t kThreadEnded = 2;

inline void JoinThread(SDL_Thread* thread) { SDL_WaitThread(thread, nullptr); }

using MutexPtr = std::unique_ptr<SDL_mutex, Deleter<SDL_DestroyMutex>>;
using ThreadPtr = std::unique_ptr<SDL_Thread, Deleter<JoinThread>>;
using SocketPtr = std::unique_ptr<std::remove_pointer_t<TCPsocket>, Deleter<SDLNet_TCP_Close>>;
using SocketSetPtr =
    std::unique_ptr<std::remove_pointer_t<SDLNet_SocketSet>, Deleter<SDLNet_FreeSocketSet>>;

/// A name of up to 16 characters, not always with a zero byte after it.
using PeerName = std::array<char, kPeerNameSize>;

inline std::string_view NameText(const PeerName& name) {
  const std::string_view field(name.data(), name.size());
  return field.substr(0, field.find('\0'));
}

/// What one side has sent, since the layer was made.
struct SendStatistics {
  Uint32 layer_packets = 0;    ///< Of type 32.
  Uint32 counted_packets = 0;  ///< Of type 64.
  Uint32 bytes = 0;            ///< Headers included.
};

/// A reason for which sends on one socket failed, logged when it first came.
struct FailureCause {
  int code;
  std::string reason;
  std::uint64_t count;  ///< The sends that failed so, the logged one included.
};

/// The failures of sends on one socket since its last send that went out, or since it was opened.
struct SocketFailures {
  std::uint64_t since;  ///< The order in which the sockets began to fail: the lowest, the oldest.
  std::vector<FailureCause> causes;
};

struct ClientRecord {
  SocketPtr socket;  ///< Null while the record is free.
  PeerName name{};   ///< Empty while the record is free.
  Mt19937 outgoing;  ///< Gives the aux of each packet that the server sends to this client.
  Mt19937 incoming;  ///< For the receiving side.
};

struct NetworkState {
  Mt19937 outgoing;  ///< Gives the aux of each packet that the client side sends.
  Mt19937 incoming;  ///< For the receiving side.

  // Made by the start-up; a layer without them still keeps its own locks.
  MutexPtr socket_mutex;
  MutexPtr send_mutex;
  mutable std::mutex lock;  ///< The state lock.
  SocketTurns turns;
  /// Held through each round of SendToClients, so that rounds reach the clients one after
  /// another, each as one. Taken before any turn; Send does not take it.
  std::mutex rounds;

  std::array<SendStatistics, 2> statistics;  ///< By side.
  std::unique_ptr<Quillmar_ILogSystem> log;  ///< The layer's own, made by the start-up.

  std::atomic<bool> initialised = false;
  std::atomic<bool> server_running = false;
  std::atomic<bool> client_running = false;
  std::atomic<std::uint8_t> client_thread_state = 0;  ///< Written by that thread.
  std::atomic<std::uint8_t> server_thread_state = 0;
  ThreadPtr server_thread;
  ThreadPtr client_thread;

  PeerName own_name{};  ///< The client side's.

  /// By socket, so that each reason is logged once, not at every send to a peer that has gone.
  std::unordered_map<TCPsocket, SocketFailures> failures;
  std::uint64_t failing_sockets = 0;  ///< Those that began to fail: the next one's order.

  SocketPtr server_socket;
  SocketPtr client_socket;
  SocketSetPtr server_set;
  SocketSetPtr client_set;

  /// The first `client_count` records are the connected clients, in the order they joined.
  std::array<ClientRecord, kMaxClients> clients;
  int client_count = 0;

  ClientRecord& At(int index) { return clients[static_cast<std::size_t>(index)]; }
  const ClientRecord& At(int index) const { return clients[static_cast<std::size_t>(index)]; }
};

/// Holds an SDL mutex for a scope. A mutex that was never made is no lock at all.
class MutexHold {
 public:
  explicit MutexHold(const MutexPtr& mutex) : MutexHold(mutex.get()) {}
  explicit MutexHold(SDL_mutex* mutex) : mutex_(mutex) {
    if (mutex_) SDL_mutexP(mutex_);
  }
  ~MutexHold() {
    if (mutex_) SDL_mutexV(mutex_);
  }
  MutexHold(const MutexHold&) = delete;
  MutexHold& operator=(const MutexHold&) = delete;

 private:
  SDL_mutex* mutex_;
};

/// Holds the state lock for a scope, and before it the start-up's send mutex when `with_mutex` is
/// set and it was made.
class SharedHold {
 public:
  SharedHold(const NetworkState& net, bool with_mutex)
      : sending_(with_mutex ? net.send_mutex.get() : nullptr), state_(net.lock) {}

 private:
  MutexHold sending_;
  std::lock_guard<std::mutex> state_;
};

/// How a send went.
struct SendReport {
  int result;         ///< As SendDataNet's.
  bool newly_failed;  ///< It failed for a reason not yet logged for its socket, and was logged.
};

/// SendDataNet, for a caller that holds the socket's turn if need be. `side` is 0 or 1. With
/// `with_mutex`, as Send, it takes the send mutex wherever it takes the state lock; SendDataNet
/// leaves that to its caller.
SendReport SendPacket(NetworkState& net, TCPsocket socket, DataNet& packet, int side,
                      bool with_mutex);

/// SendToClients.
void SendToEach(NetworkState& net, DataNet& packet, int except, int only);

/// Forgets the failures of `socket`, which is about to close, or has sent. Under the state lock.
inline void ForgetFailures(NetworkState& net, TCPsocket socket) {
  if (!net.failures.empty()) net.failures.erase(socket);
}

/// CloseClient, for a client thread that does not end and may be stuck in a send that holds the
/// send mutex: closes under the socket mutex alone.
void CloseStuckClient(NetworkState& net);

/// FindClient, for a caller that holds the state lock.
int FindIndex(const NetworkState& net, TCPsocket socket);

/// "[SERVER]" while the server runs, else "[CLIENT]".
inline const char* SideTag(const NetworkState& net) {
  return net.server_running ? "[SERVER]" : "[CLIENT]";
}

}  // namespace qlm
