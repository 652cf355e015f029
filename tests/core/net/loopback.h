#pragma once

// The network layer's tests: real TCP connections on the loopback interface, whose far ends the
// tests read and decode by themselves, and stand-ins for the layer's threads.

#include <Quillmar/INetwork.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/internals.h"
#include "core/net/network_state.h"
#include "support/files.h"

namespace qlm::test {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

/// A packet as the far end of a connection reads it, decoded by the rules of the wire.
struct Packet {
  Uint8 type = 0;
  Uint8 command = 0;
  Uint16 aux = 0;
  Uint32 size = 0;
  Uint32 checksum = 0;
  std::string payload;

  /// The checksum that a packet with these fields must carry.
  Uint32 ExpectedChecksum() const;
};

/// A record of type 7 that sends `payload`, which must outlive it.
inline DataNet PacketOf(const std::string& payload, Uint8 command = 1) {
  return {.type = 7,
          .command = command,
          .aux = 0,
          .size = static_cast<Uint32>(payload.size()),
          .checksum = 0,
          .payload = payload.data()};
}

/// The aux values that a generator seeded with `seed` gives to `count` packets.
std::vector<Uint16> AuxSequence(std::uint32_t seed, std::size_t count);

/// The far end of a connection.
class FarEnd {
 public:
  explicit FarEnd(int descriptor) : descriptor_(descriptor) {}
  FarEnd(FarEnd&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  FarEnd& operator=(FarEnd&&) = delete;
  ~FarEnd();

  /// The next packet; none when the connection ends first, or nothing comes for 30 seconds.
  std::optional<Packet> Receive();

  /// Whether the connection ends here: the other side has closed it.
  bool AtEnd();

  /// Exactly `size` raw bytes, or fewer when the connection ends first.
  std::string ReadRaw(std::size_t size);

  /// Closes this end at once, with a reset: the other side's sends fail from then on.
  void Reset();

  int descriptor() const { return descriptor_; }

 private:
  int descriptor_;
};

/// A socket that listens on the loopback interface.
class Listener {
 public:
  /// `receive_buffer`: the bytes that each connection's far end buffers; 0 for the host's choice.
  explicit Listener(int receive_buffer = 0);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  /// A new connection: the near end as SDL_net's socket, and the far end.
  std::pair<SocketPtr, FarEnd> Connect();

  /// The same, with the near end as the host's own socket.
  std::pair<FarEnd, FarEnd> ConnectPlain();

 private:
  int descriptor_;
  Uint16 port_ = 0;
};

/// SDL_net's server socket, which cannot send: every send on it fails at once.
SocketPtr DeafSocket();

/// An SDL thread in the place of one of the layer's: it waits until it is released, then sets its
/// thread state to "ended" and ends.
class StandInThread;

std::deque<StandInThread>& AllStandIns();

class StandInThread {
 public:
  explicit StandInThread(std::atomic<std::uint8_t>& state);
  ~StandInThread();
  StandInThread(const StandInThread&) = delete;
  StandInThread& operator=(const StandInThread&) = delete;

  /// The thread, for the layer to own.
  ThreadPtr Take() { return std::move(thread_); }
  void Release();

  /// Whether the thread has come to its end by itself.
  bool Finished() const { return finished_; }

 private:
  static int Run(void* self);

  std::atomic<std::uint8_t>& state_;
  std::atomic<bool> finished_ = false;
  int wake_[2] = {-1, -1};
  char wake_byte_ = 0;
  ThreadPtr thread_;
};

/// An SDL thread in the place of the layer's client thread, stuck in a send: it sends packets to a
/// far end that never reads, until the connection holds no more. Should a send ever fail, it sets
/// its thread state to "ended". Linux alone tells whether a thread waits in a send.
class SendingStandIn {
 public:
  SendingStandIn(Quillmar_INetwork& network, std::pair<SocketPtr, FarEnd> connection,
                 std::atomic<std::uint8_t>& state);
  SendingStandIn(const SendingStandIn&) = delete;
  SendingStandIn& operator=(const SendingStandIn&) = delete;

  /// The near end, for the layer to own, and then the thread.
  SocketPtr TakeSocket() { return std::move(socket_); }
  ThreadPtr Take() { return std::move(thread_); }

  /// Resets the far end, so that the send fails and the thread ends.
  void Release() { far_.Reset(); }

  /// Waits until the thread waits in the host's send, which it never leaves.
  /// @return False when it does not get there.
  bool WaitUntilStuck() const;

  bool Finished() const { return finished_; }

 private:
  static int Run(void* self);
  bool WaitsInSend() const;

  Quillmar_INetwork& network_;
  SocketPtr socket_;
  TCPsocket near_;
  FarEnd far_;
  std::atomic<std::uint8_t>& state_;
  std::string payload_;
  DataNet packet_{};
  std::atomic<int> task_ = 0;
  std::atomic<bool> finished_ = false;
  ThreadPtr thread_;
};

/// Those of all tests, never freed, with their far ends: the thread may wait in its send for as
/// long as the program runs.
std::deque<SendingStandIn>& AllSendingStandIns();

/// Ends the program with a failure unless the scope that it lives in ends within 30 seconds: the
/// patience of a test whose fault is to hang.
class Watchdog {
 public:
  explicit Watchdog(const char* what);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex lock_;
  std::condition_variable done_;
  bool ended_ = false;
  std::thread watcher_;
};

/// A call of SDL_net's that opens, closes or sends, or of the host's that sends or that touches
/// sockets or signals, with the layer's mutexes that the calling thread held.
struct LockedCall {
  std::string function;
  bool socket_mutex = false;
  bool send_mutex = false;
  std::size_t size = 0;  ///< The bytes handed to a send.
};

/// Whether `call` hands bytes to the host to send, by SDL_net or by itself.
inline bool IsSend(const LockedCall& call) {
  return call.function == "SDLNet_TCP_Send" || call.function.starts_with("send");
}

/// A layer with its log and mutexes, its engine log, and connections to add to its client table.
class NetworkTest : public ::testing::Test {
 protected:
  NetworkTest();
  ~NetworkTest() override;

  Quillmar_INetwork& network() { return *network_; }
  NetworkState& net() { return Internals::Of(*network_); }

  /// Connects a client, at the end of the table. @return Its far end.
  FarEnd& AddClient(const char* name, std::uint32_t seed);

  /// Whether the server's socket set holds these sockets and has room for no more.
  bool ServerSetHoldsExactly(std::vector<TCPsocket> sockets);

  /// An SDL thread for the layer's client or server, set to run.
  void StartStandIn(bool server);
  void ReleaseStandIns();

  /// Deletes the layer, as the main object's Quit does.
  void DeleteNetwork() { network_.reset(); }

  /// What was logged since the last call, on the engine's log and on the layer's.
  std::string TakeLog();
  std::string TakeLayerLog();

  /// Calls `on_delay` at each SDL_Delay, and counts them.
  void OnDelay(std::function<void(int count)> action);
  int Delays() const;

  /// The calls of SDL_net's made while `action` runs.
  std::vector<LockedCall> RecordCalls(const std::function<void()>& action);

  ScratchFolder folder_;
  std::filesystem::path log_path_ = std::filesystem::absolute("engine.log");
  std::filesystem::path layer_log_path_ = std::filesystem::absolute("network.log");
  Listener listener_;
  std::deque<FarEnd> far_ends_;
  /// Those of all tests, never freed: a stand-in that could not be killed, as today's SDL cannot,
  /// wakes into its object when its test ends.
  std::deque<StandInThread>& stand_ins_ = AllStandIns();
  const std::size_t first_stand_in_ = stand_ins_.size();  ///< This test's first.

 private:
  std::optional<Quillmar_INetwork> network_;
};

}  // namespace qlm::test
