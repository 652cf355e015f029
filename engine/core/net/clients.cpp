// The server's clients and socket sets: logging out, closing, rebuilding.

#include <Quillmar/INetwork.h>

#include <algorithm>
#include <array>
#include <mutex>

#include "core/log.h"
#include "core/net/network_state.h"
#include "core/net/packet.h"

namespace qlm {
namespace {

constexpr int kNoClient = -1;

/// UpdateSocketSet, for a caller that holds the socket mutex.
void RebuildSocketSet(NetworkState& net) {
  const std::lock_guard state(net.lock);
  net.server_set.reset();
  net.server_set.reset(SDLNet_AllocSocketSet(net.client_count + 1));
  if (!net.server_set) {
    ILogSystem.Msg(kLogError, " . [Network->UpdateSocketSet()] Error: %s\n", SDL_GetError());
    return;
  }
  if (net.server_socket) SDLNet_TCP_AddSocket(net.server_set.get(), net.server_socket.get());
  for (int index = 0; index < net.client_count; ++index) {
    if (net.At(index).socket)
      SDLNet_TCP_AddSocket(net.server_set.get(), net.At(index).socket.get());
  }
}

/// The socket of the client at `index`; null when there is none.
TCPsocket SocketAt(const NetworkState& net, int index) {
  const SharedHold shared(net, true);
  if (index < 0 || index >= net.client_count || !net.At(index).name[0]) return nullptr;
  return net.At(index).socket.get();
}

/// Takes the client at `index` out of the table, after telling it if `notify` is set.
/// @return Its socket and name; no socket when there is no client at `index`.
std::pair<SocketPtr, PeerName> Detach(NetworkState& net, int index, bool notify) {
  for (;;) {
    TCPsocket socket = SocketAt(net, index);
    if (!socket) return {};
    // In the socket's turn, so that no sender is left with the socket that is about to close, and
    // the notice is the last that the client gets.
    const SocketTurns::Turn turn = net.turns.Take(socket);
    if (!turn || SocketAt(net, index) != socket) continue;  // Another logout came first.
    if (notify) {
      DataNet goodbye{.type = kLayerType,
                      .command = kLoggedOut,
                      .aux = 0,
                      .size = 0,
                      .checksum = 0,
                      .payload = nullptr};
      SendPacket(net, socket, goodbye, kServerSide, true);
    }
    const SharedHold shared(net, true);
    // Other logouts may have moved it meanwhile, but only this one takes it out.
    const int place = FindIndex(net, socket);
    if (place < 0) return {};
    ClientRecord& client = net.At(place);
    std::pair detached(std::move(client.socket), client.name);
    std::move(net.clients.begin() + place + 1, net.clients.begin() + net.client_count,
              net.clients.begin() + place);
    net.At(--net.client_count) = {};
    ForgetFailures(net, socket);
    return detached;
  }
}

/// Frees the client's socket set and closes `socket` under the socket mutex, and says so.
void CloseConnection(NetworkState& net, SocketPtr& socket) {
  {
    const MutexHold sockets(net.socket_mutex);
    SocketSetPtr set;
    {
      // Taken out under the state lock too, for a game without the start-up's mutexes.
      const std::lock_guard state(net.lock);
      set = std::move(net.client_set);
    }
    set.reset();
    socket.reset();
  }
  if (net.log) net.log->Msg(kLogWarning, " [CLIENT] Info: client closed.\n");
}

/// LogoutClient. @return False when there was no client at `index`.
bool Logout(Quillmar_INetwork& network, NetworkState& net, int index, bool notify) {
  auto [socket, name] = Detach(net, index, notify);
  if (!socket) return false;
  const auto address = Shown(socket.get());
  {
    // In one hold, so that the server's thread never finds the closed socket in its set.
    const MutexHold sockets(net.socket_mutex);
    socket.reset();
    RebuildSocketSet(net);
  }
  const std::string_view text = NameText(name);
  if (net.log) {
    net.log->Msg(kLogWarning,
                 " [SERVER] Info: client '%.*s' logged out,it was using socket 0x%jx.\n",
                 static_cast<int>(text.size()), text.data(), address);
  }

  std::array<char, kPeerNameSize + 1> payload{};
  std::ranges::copy(text, payload.begin());
  DataNet left{.type = kLayerType,
               .command = kClientLeft,
               .aux = 0,
               .size = static_cast<Uint32>(text.size() + 1),
               .checksum = 0,
               .payload = payload.data()};
  network.SendToClients(&left, kNoClient, kEveryClient);
  return true;
}

}  // namespace

void CloseStuckClient(NetworkState& net) {
  // The client's own name stays: the stuck sender may yet read it for its error line.
  if (net.client_thread) {
    {
      const std::lock_guard state(net.lock);
      ForgetFailures(net, net.client_socket.get());
    }
    // Those who wait behind the stuck sender give up.
    net.turns.Retire(net.client_socket.get());
    CloseConnection(net, net.client_socket);
  }
  net.client_running = false;
}

}  // namespace qlm

using namespace qlm;

void Quillmar_INetwork::LogoutClient(int index, bool notify) {
  Logout(*this, *state_, index, notify);
}

void Quillmar_INetwork::UpdateSocketSet() {
  const MutexHold sockets(state_->socket_mutex);
  RebuildSocketSet(*state_);
}

void Quillmar_INetwork::CloseServer() {
  NetworkState& net = *state_;
  if (net.server_thread) {
    while (Logout(*this, net, 0, true)) continue;
    {
      const MutexHold sockets(net.socket_mutex);
      {
        const std::lock_guard state(net.lock);
        ForgetFailures(net, net.server_socket.get());
      }
      net.server_set.reset();
      net.server_socket.reset();
    }
    if (net.log) net.log->Msg(kLogWarning, " [SERVER] Info: Server closed.\n");
  }
  net.server_running = false;
}

void Quillmar_INetwork::CloseClient() {
  NetworkState& net = *state_;
  if (net.client_thread) {
    for (;;) {
      SocketPtr socket;
      TCPsocket client = nullptr;
      {
        const SharedHold shared(net, true);
        client = net.client_socket.get();
        if (!client) net.own_name = {};
      }
      if (!client) {
        CloseConnection(net, socket);
        break;
      }
      // After the send under way, as for a client that the server logs out, and in the socket's
      // turn until it is closed: those who wait for the turn then give up, rather than send on it.
      const SocketTurns::Turn turn = net.turns.Take(client);
      {
        const SharedHold shared(net, true);
        if (!turn || net.client_socket.get() != client) continue;  // Another close came first.
        socket = std::move(net.client_socket);
        net.own_name = {};
        ForgetFailures(net, client);
      }
      net.turns.Retire(client);
      CloseConnection(net, socket);
      break;
    }
  }
  net.client_running = false;
}
