#pragma once

// The network layer's state, shared by the application's thread and the layer's server and client
// threads.
//
// Locks: the send mutex serialises every send made through Send, with the generators and the
// statistics that it uses; the socket mutex serialises changes of the socket sets and the closing
// of sockets. No operation holds both. The client table is changed only under the send mutex and
// the table lock together, so that a sender, which holds the first, and the rebuilding of the
// server's set, which holds the socket mutex and takes the second, each see it whole; the table
// lock is held around nothing else.

#include <Quillmar/ILogSystem.h>
#include <Quillmar/INetwork.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <type_traits>

#include "core/handles.h"
#include "core/net/generator.h"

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

struct ClientRecord {
  SocketPtr socket;  ///< Null while the record is free.
  PeerName name{};   ///< Empty while the record is free.
  Mt19937 outgoing;  ///< Gives the aux of each packet that the server sends to this client.
  Mt19937 incoming;  ///< For the receiving side.
};

struct NetworkState {
  Mt19937 outgoing;  ///< Gives the aux of each packet that the client side sends.
  Mt19937 incoming;  ///< For the receiving side.

  // Made by the start-up; a layer without them runs unlocked, on one thread.
  MutexPtr socket_mutex;
  MutexPtr send_mutex;
  mutable std::mutex table_lock;

  std::array<SendStatistics, 2> statistics;  ///< By side.
  std::unique_ptr<Quillmar_ILogSystem> log;  ///< The layer's own, made by the start-up.

  std::atomic<bool> initialised = false;
  std::atomic<bool> server_running = false;
  std::atomic<bool> client_running = false;
  std::atomic<std::uint8_t> client_thread_state = 0;  ///< Written by that thread.
  std::atomic<std::uint8_t> server_thread_state = 0;
  ThreadPtr server_thread;
  ThreadPtr client_thread;

  PeerName own_name{};  ///< The client side's; guarded by the send mutex.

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
  explicit MutexHold(const MutexPtr& mutex) : mutex_(mutex.get()) {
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

/// SendDataNet, for a caller that holds the send mutex if need be. `side` is 0 or 1.
int SendPacket(NetworkState& net, TCPsocket socket, DataNet& packet, int side);

/// SendToClients, for a caller that holds the send mutex if need be.
void SendToEach(NetworkState& net, DataNet& packet, int except, int only);

/// CloseClient, for a client thread that does not end and may be stuck in a send that holds the
/// send mutex: closes under the socket mutex alone.
void CloseStuckClient(NetworkState& net);

/// FindClient. Takes the table lock.
int FindIndex(const NetworkState& net, TCPsocket socket);

/// "[SERVER]" while the server runs, else "[CLIENT]".
inline const char* SideTag(const NetworkState& net) {
  return net.server_running ? "[SERVER]" : "[CLIENT]";
}

}  // namespace qlm
