// Sending a packet to one peer, and to many clients.

#include <Quillmar/INetwork.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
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

/// How much goes to the host at a time: a whole number of 32-bit words, so that every part but the
/// last is scrambled just as the start of a packet is.
constexpr std::size_t kPartSize = 4096;

struct Outcome {
  Failure failure = Failure::kNone;
  std::string reason;
};

/// Sends header and payload as one scrambled stream, in parts of the layer's own, so that a small
/// packet leaves in one piece and the caller's bytes are only read.
Outcome SendFrame(TCPsocket socket, const PacketHeader& header, Bytes payload) {
  std::array<std::byte, kPartSize> part;
  std::ranges::copy(header, part.begin());
  std::size_t filled = header.size();
  std::uint64_t sent = 0;
  for (;;) {
    const std::size_t taken = std::min(payload.size(), part.size() - filled);
    std::ranges::copy(payload.first(taken), part.begin() + static_cast<std::ptrdiff_t>(filled));
    payload = payload.subspan(taken);
    const std::span<std::byte> bytes = std::span(part).first(filled + taken);
    Scramble(bytes);

    const platform::SendResult result = platform::SendQuietly(socket, bytes);
    sent += static_cast<std::uint64_t>(std::max(result.sent, 0));
    if (result.sent < static_cast<int>(bytes.size())) {
      // SDL_net sets no error when a send fails, so the host's reason becomes SDL's.
      if (result.error) SDL_SetError("%s", std::system_category().message(result.error).c_str());
      return {.failure = sent < kHeaderSize ? Failure::kHeader : Failure::kPayload,
              .reason = SDL_GetError()};
    }
    if (payload.empty()) return {};
    filled = 0;
  }
}

void LogFailure(const NetworkState& net, const DataNet& packet, int side, const Outcome& outcome) {
  const int code = static_cast<int>(outcome.failure);
  if (side == kServerSide) {
    ILogSystem.Msg(kLogError, " . [INetwork->SendDataNet(%d,%d)] Error(%d): %s (Sent by server).\n",
                   packet.type, packet.command, code, outcome.reason.c_str());
  } else {
    const std::string_view name = NameText(net.own_name);
    ILogSystem.Msg(kLogError, " . [INetwork->SendDataNet(%d,%d)] Error(%d): %s (Sent by '%.*s').\n",
                   packet.type, packet.command, code, outcome.reason.c_str(),
                   static_cast<int>(name.size()), name.data());
  }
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

}  // namespace

int FindIndex(const NetworkState& net, TCPsocket socket) {
  if (!socket) return -1;
  const std::lock_guard table(net.table_lock);
  for (int index = 0; index < net.client_count; ++index) {
    const ClientRecord& client = net.At(index);
    if (client.socket.get() == socket && client.name[0]) return index;
  }
  return -1;
}

int SendPacket(NetworkState& net, TCPsocket socket, DataNet& packet, int side) {
  if (packet.size && !packet.payload) return 0;
  Mt19937* generator = &net.outgoing;
  if (side == kServerSide) {
    const int index = FindIndex(net, socket);
    if (index < 0) {
      // No generator to draw from, and no client to send to.
      LogFailure(
          net, packet, side,
          {.failure = Failure::kNoSuchClient, .reason = "no connected client has the socket"});
      return 0;
    }
    generator = &net.At(index).outgoing;
  }
  if (!KeepsItsAux(packet)) packet.aux = static_cast<Uint16>(generator->Next());
  packet.checksum = ChecksumOf(packet);

  const Outcome outcome = SendFrame(socket, EncodeHeader(packet), PayloadOf(packet));
  if (outcome.failure != Failure::kNone) {
    LogFailure(net, packet, side, outcome);
    return 0;
  }
  Count(net.statistics[static_cast<std::size_t>(side)], packet);
  return packet.size ? static_cast<int>(std::min<Uint32>(packet.size, INT_MAX))
                     : static_cast<int>(kHeaderSize);
}

void SendToEach(NetworkState& net, DataNet& packet, int except, int only) {
  if (net.client_count == 0) return;
  int first = 0;
  int end = net.client_count;
  if (only != kEveryClient) {
    if (only < 0 || only >= net.client_count) {
      if (net.log) {
        net.log->Msg(kLogError, " [SERVER] Error: there is no client %d to send a DataNet to.\n",
                     only);
      }
      return;
    }
    first = only;
    end = only + 1;
  }
  for (int index = first; index < end; ++index) {
    const ClientRecord& client = net.At(index);
    if (!client.socket || index == except) continue;
    if (SendPacket(net, client.socket.get(), packet, kServerSide) || !net.log) continue;
    const std::string_view name = NameText(client.name);
    net.log->Msg(kLogError, " [SERVER] Error: DataNet could not be sent to '%.*s'.\n",
                 static_cast<int>(name.size()), name.data());
    Describe(net, packet);
  }
}

}  // namespace qlm

using namespace qlm;

int Quillmar_INetwork::SendDataNet(TCPsocket socket, DataNet* packet, int side) {
  if (!packet || !socket || (side != kClientSide && side != kServerSide)) return 0;
  return SendPacket(*state_, socket, *packet, side);
}

int Quillmar_INetwork::Send(TCPsocket socket, DataNet* packet, int side) {
  const MutexHold sending(state_->send_mutex);
  return SendDataNet(socket, packet, side);
}

void Quillmar_INetwork::SendToClients(DataNet* packet, int except, int only) {
  if (!packet) return;
  // Held for the whole round, so that the table stays as it is until every client has its copy.
  const MutexHold sending(state_->send_mutex);
  SendToEach(*state_, *packet, except, only);
}

int Quillmar_INetwork::FindClient(TCPsocket socket) const { return FindIndex(*state_, socket); }

void Quillmar_INetwork::LogDataNet(const DataNet* packet) {
  if (packet) Describe(*state_, *packet);
}
