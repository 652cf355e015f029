// Sending a packet to one peer, and to many clients.

#include <Quillmar/INetwork.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <system_error>

#include "core/log.h"
#include "core/net/network_state.h"
#include "core/net/packet.h"
#include "core/platform/sockets.h"

namespace qlm {
namespace {

/// The codes of a send's error line.
enum class Failure { kNone = 0, kHeader = 1, kPayload = 2, kNoSuchClient = 3 };

/// A frame of up to this many bytes, header and payload, goes out from the stack in one piece.
constexpr std::size_t kSmallFrame = 4096;
/// Larger frames go out in parts of what their socket's send buffer takes, within these bounds: so
/// few calls of the host that their cost is lost in the copying, and small enough to stay in the
/// processor's cache between the scrambling and the host's copy.
constexpr std::size_t kLeastPart = std::size_t{256} << 10;
constexpr std::size_t kMostPart = std::size_t{4} << 20;
/// Parts are whole 32-bit words, so that every one but the last is scrambled just as the start of
/// a packet is.
constexpr std::size_t kWordSize = 4;

/// The sockets whose failures are remembered at most; past them, the oldest are forgotten.
constexpr std::size_t kMostFailingSockets = 1024;

struct Outcome {
  Failure failure = Failure::kNone;
  std::string reason;
};

/// Where a frame is scrambled on its way out: on the stack, or for a large frame, on the heap in
/// the size of its parts.
class PartBuffer {
 public:
  PartBuffer(TCPsocket socket, std::size_t frame) {
    bytes_ = std::span(small_.data(), small_.size());
    if (frame <= small_.size()) return;
    std::size_t size = frame;
    if (frame > kLeastPart) {
      size = std::clamp(platform::SendBufferSize(socket), kLeastPart, kMostPart);
      size = std::min(frame, size / kWordSize * kWordSize);
    }
    // Without the memory, in small parts all the same.
    large_.reset(new (std::nothrow) std::byte[size]);
    if (large_) bytes_ = std::span(large_.get(), size);
  }

  std::span<std::byte> Bytes() const { return bytes_; }

 private:
  std::array<std::byte, kSmallFrame> small_;
  std::unique_ptr<std::byte[]> large_;
  std::span<std::byte> bytes_;
};

/// Sends header and payload as one scrambled stream, in parts of the layer's own, so that a small
/// packet leaves in one piece and the caller's bytes are only read.
Outcome SendFrame(TCPsocket socket, const PacketHeader& header, Bytes payload) {
  const PartBuffer buffer(socket, header.size() + payload.size());
  const std::span<std::byte> part = buffer.Bytes();
  ScrambleInto(header, part.first(header.size()));
  std::size_t filled = header.size();
  std::uint64_t sent = 0;
  for (;;) {
    const std::size_t taken = std::min(payload.size(), part.size() - filled);
    ScrambleInto(payload.first(taken), part.subspan(filled, taken));
    payload = payload.subspan(taken);
    const std::span<const std::byte> bytes = part.first(filled + taken);

    const platform::SendResult result = platform::SendQuietly(socket, bytes.data(), bytes.size());
    sent += result.sent;
    if (result.sent < bytes.size()) {
      Outcome outcome{.failure = sent < kHeaderSize ? Failure::kHeader : Failure::kPayload,
                      .reason = {}};
      if (result.error) {
        // SDL_net sets no error when the host refuses the bytes, so the host's reason becomes
        // SDL's.
        outcome.reason = std::system_category().message(result.error);
        SDL_SetError("%s", outcome.reason.c_str());
      } else {
        outcome.reason = SDL_GetError();
      }
      return outcome;
    }
    if (payload.empty()) return {};
    filled = 0;
  }
}

void LogFailure(const PeerName& own_name, const DataNet& packet, int side, const Outcome& outcome) {
  const int code = static_cast<int>(outcome.failure);
  if (side == kServerSide) {
    ILogSystem.Msg(kLogError, " . [INetwork->SendDataNet(%d,%d)] Error(%d): %s (Sent by server).\n",
                   packet.type, packet.command, code, outcome.reason.c_str());
  } else {
    const std::string_view name = NameText(own_name);
    ILogSystem.Msg(kLogError, " . [INetwork->SendDataNet(%d,%d)] Error(%d): %s (Sent by '%.*s').\n",
                   packet.type, packet.command, code, outcome.reason.c_str(),
                   static_cast<int>(name.size()), name.data());
  }
}

/// Counts a failed send on `socket`, under the state lock.
/// @return Whether its reason is new for the socket, and so is to be logged.
bool NoteFailure(NetworkState& net, TCPsocket socket, const Outcome& outcome) {
  const int code = static_cast<int>(outcome.failure);
  try {
    auto found = net.failures.find(socket);
    if (found == net.failures.end()) {
      if (net.failures.size() >= kMostFailingSockets) {
        net.failures.erase(std::ranges::min_element(
            net.failures, {}, [](const auto& entry) { return entry.second.since; }));
      }
      found = net.failures
                  .try_emplace(socket, SocketFailures{.since = net.failing_sockets++, .causes = {}})
                  .first;
    }
    std::vector<FailureCause>& causes = found->second.causes;
    const auto cause = std::ranges::find_if(causes, [&](const FailureCause& known) {
      return known.code == code && known.reason == outcome.reason;
    });
    if (cause != causes.end()) {
      ++cause->count;
      return false;
    }
    causes.push_back({.code = code, .reason = outcome.reason, .count = 1});
  } catch (const std::bad_alloc&) {
    // Not remembered, so logged.
  }
  return true;
}

void Describe(const NetworkState& net, const DataNet& packet) {
  if (!net.log) return;
  net.log->Msg(kLogError, " %s Info: DataNet 0x%jx: - Type: %d - Cmd: %d - Aux: %d - Size: %u\n",
               SideTag(net), Shown(&packet), packet.type, packet.command, packet.aux, packet.size);
}

void Count(SendStatistics& statistics, const DataNet& packet) {
  statistics.bytes += packet.size + static_cast<Uint32>(kHeaderSize);
  if (packet.type == kLayerType) ++statistics.layer_packets;
  if (packet.type == kCountedType) ++statistics.counted_packets;
}

/// Gives the packet its aux, from the generator of its side and socket.
/// @return False when the server side's socket belongs to no client, which has no generator.
bool DrawAux(NetworkState& net, TCPsocket socket, DataNet& packet, int side, bool with_mutex) {
  const SharedHold shared(net, with_mutex);
  Mt19937* generator = &net.outgoing;
  if (side == kServerSide) {
    const int index = FindIndex(net, socket);
    if (index < 0) return false;
    generator = &net.At(index).outgoing;
  }
  if (!KeepsItsAux(packet)) packet.aux = static_cast<Uint16>(generator->Next());
  return true;
}

/// A client that a round of SendToClients reaches.
struct Addressee {
  TCPsocket socket;
  PeerName name;
};

}  // namespace

int FindIndex(const NetworkState& net, TCPsocket socket) {
  if (!socket) return -1;
  for (int index = 0; index < net.client_count; ++index) {
    const ClientRecord& client = net.At(index);
    if (client.socket.get() == socket && client.name[0]) return index;
  }
  return -1;
}

SendReport SendPacket(NetworkState& net, TCPsocket socket, DataNet& packet, int side,
                      bool with_mutex) {
  if (packet.size && !packet.payload) return {};
  Outcome outcome{.failure = Failure::kNoSuchClient,
                  .reason = "no connected client has the socket"};
  if (DrawAux(net, socket, packet, side, with_mutex)) {
    packet.checksum = ChecksumOf(packet);
    // Under the socket's turn alone: the wait for the peer holds up no other socket's sends.
    outcome = SendFrame(socket, EncodeHeader(packet), PayloadOf(packet));
  }

  PeerName own_name;
  {
    const SharedHold shared(net, with_mutex);
    if (outcome.failure == Failure::kNone) {
      ForgetFailures(net, socket);
      Count(net.statistics[static_cast<std::size_t>(side)], packet);
      const int result = packet.size ? static_cast<int>(std::min<Uint32>(packet.size, INT_MAX))
                                     : static_cast<int>(kHeaderSize);
      return {.result = result, .newly_failed = false};
    }
    if (!NoteFailure(net, socket, outcome)) return {.result = 0, .newly_failed = false};
    own_name = net.own_name;
  }
  LogFailure(own_name, packet, side, outcome);
  return {.result = 0, .newly_failed = true};
}

void SendToEach(NetworkState& net, DataNet& packet, int except, int only) {
  // One round at a time, so that every client gets the rounds in the same order.
  const std::lock_guard round(net.rounds);
  std::array<Addressee, kMaxClients> addressees;
  std::size_t count = 0;
  bool no_such_client = false;
  {
    const SharedHold shared(net, true);
    if (net.client_count == 0) return;
    int first = 0;
    int end = net.client_count;
    if (only != kEveryClient) {
      no_such_client = only < 0 || only >= net.client_count;
      first = only;
      end = no_such_client ? only : only + 1;
    }
    for (int index = first; index < end; ++index) {
      const ClientRecord& client = net.At(index);
      if (client.socket && index != except) {
        addressees[count++] = {.socket = client.socket.get(), .name = client.name};
      }
    }
  }
  if (no_such_client) {
    if (net.log) {
      net.log->Msg(kLogError, " [SERVER] Error: there is no client %d to send a DataNet to.\n",
                   only);
    }
    return;
  }

  // One client at a time, each in its socket's turn: a client that does not read holds up no send
  // to another one from another thread.
  for (const Addressee& addressee : std::span(addressees).first(count)) {
    const SocketTurns::Turn turn = net.turns.Take(addressee.socket);
    if (!turn) continue;  // Closed meanwhile.
    {
      // One that has been logged out since the round began is no longer among the clients.
      const SharedHold shared(net, true);
      if (FindIndex(net, addressee.socket) < 0) continue;
    }
    const SendReport report = SendPacket(net, addressee.socket, packet, kServerSide, true);
    if (report.result || !report.newly_failed || !net.log) continue;
    const std::string_view name = NameText(addressee.name);
    net.log->Msg(kLogError, " [SERVER] Error: DataNet could not be sent to '%.*s'.\n",
                 static_cast<int>(name.size()), name.data());
    Describe(net, packet);
  }
}

}  // namespace qlm

using namespace qlm;

namespace {

bool IsSendable(TCPsocket socket, const DataNet* packet, int side) {
  return packet && socket && (side == kClientSide || side == kServerSide);
}

}  // namespace

int Quillmar_INetwork::SendDataNet(TCPsocket socket, DataNet* packet, int side) {
  if (!IsSendable(socket, packet, side)) return 0;
  return SendPacket(*state_, socket, *packet, side, false).result;
}

int Quillmar_INetwork::Send(TCPsocket socket, DataNet* packet, int side) {
  if (!IsSendable(socket, packet, side)) return 0;
  const SocketTurns::Turn turn = state_->turns.Take(socket);
  // A socket that closed while this waited for it is gone: nothing is sent, and there is no one to
  // tell.
  if (!turn) return 0;
  return SendPacket(*state_, socket, *packet, side, true).result;
}

void Quillmar_INetwork::SendToClients(DataNet* packet, int except, int only) {
  if (packet) SendToEach(*state_, *packet, except, only);
}

int Quillmar_INetwork::FindClient(TCPsocket socket) const {
  const std::lock_guard state(state_->lock);
  return FindIndex(*state_, socket);
}

void Quillmar_INetwork::LogDataNet(const DataNet* packet) {
  if (packet) Describe(*state_, *packet);
}
