// The network layer's making and unmaking.

#include <Quillmar/INetwork.h>

#include <memory>
#include <new>
#include <vector>

#include "core/log.h"
#include "core/net/network_state.h"

namespace qlm {
namespace {

constexpr int kWaits = 11;
constexpr Uint32 kWait = 50;  ///< Milliseconds.

/// What the destructor does alike for the client's thread and the server's.
struct ThreadSide {
  std::atomic<bool> NetworkState::*running;
  std::atomic<std::uint8_t> NetworkState::*state;
  ThreadPtr NetworkState::*thread;
  void (*close)(Quillmar_INetwork& network, NetworkState& net);  ///< Before the kill.
  const char* warning;
};

constexpr ThreadSide kThreadSides[] = {
    {.running = &NetworkState::client_running,
     .state = &NetworkState::client_thread_state,
     .thread = &NetworkState::client_thread,
     .close = [](Quillmar_INetwork&, NetworkState& net) { CloseStuckClient(net); },
     .warning =
         " [INetwork:~INetwork()] Warning: the client is still running, close it or use Quit() "
         "method to do a safe exiting.\n"},
    {.running = &NetworkState::server_running,
     .state = &NetworkState::server_thread_state,
     .thread = &NetworkState::server_thread,
     .close = [](Quillmar_INetwork& network, NetworkState&) { network.CloseServer(); },
     .warning =
         " [INetwork:~INetwork()] Warning: the server is still running, close it or use Quit() "
         "method to do a safe exiting.\n"},
};

/// Asks the thread of `side` to end and waits for it; kills one that does not end in time.
/// @return Whether it was killed.
bool Stop(Quillmar_INetwork& network, NetworkState& net, const ThreadSide& side) {
  bool killed = false;
  const std::atomic<std::uint8_t>& state = net.*side.state;
  if ((net.*side.running).exchange(false)) {
    if (net.log) net.log->Msg(kLogWarning, "%s", side.warning);
    for (int wait = 0; wait < kWaits && state != kThreadEnded; ++wait) SDL_Delay(kWait);
    if (state != kThreadEnded) {
      side.close(network, net);
      if (SDL_Thread* thread = (net.*side.thread).release()) {
        SDL_KillThread(thread);
        killed = true;
      }
    }
  }
  (net.*side.thread).reset();
  return killed;
}

/// Keeps what a thread that had to be killed may still use. SDL 1.2 kills it, perhaps holding the
/// socket mutex; today's SDL cannot kill a thread and leaves it running.
void Abandon(std::unique_ptr<NetworkState> state) {
  static auto* const abandoned = new std::vector<std::unique_ptr<NetworkState>>;
  try {
    abandoned->push_back(std::move(state));
  } catch (const std::bad_alloc&) {
    static_cast<void>(state.release());
  }
}

}  // namespace
}  // namespace qlm

using namespace qlm;

Quillmar_INetwork* INetwork = nullptr;

Quillmar_INetwork::Quillmar_INetwork() : state_(std::make_unique<NetworkState>()) {}

Quillmar_INetwork::~Quillmar_INetwork() {
  NetworkState& net = *state_;
  if (net.initialised) {
    ILogSystem.Msg(kLogWarning,
                   " . [INetwork:~INetwork()] Warning: INetwork is still initialized, use Quit() "
                   "method to do a safe exiting.\n");
  }
  bool killed = false;
  for (const ThreadSide& side : kThreadSides) killed |= Stop(*this, net, side);
  if (killed) {
    Abandon(std::move(state_));
    return;
  }

  // No thread is left to use what the layer still holds.
  const MutexHold sockets(net.socket_mutex);
  net.server_set.reset();
  net.client_set.reset();
  net.server_socket.reset();
  net.client_socket.reset();
  for (ClientRecord& client : net.clients) client.socket.reset();
}
