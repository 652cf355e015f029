// Sending packets over loopback to a peer that reads them all: through the engine, and through a
// plain blocking socket that does the same work (TCP_NODELAY, as SDL_net sets it, the header with
// its two CRC-32s, the scrambling, one send a packet).

#include <Quillmar/Quillmar.h>

#include <SDL_net.h>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kWordKey = QUILLMAR_NETWORK_XOR32;
constexpr std::uint8_t kByteKey = QUILLMAR_NETWORK_XOR8;
// Type and command take one byte each, aux two, size and checksum four each.
constexpr std::size_t kHeaderSize = 12;

/// A socket that listens on the loopback interface and reads all that one connection brings.
class ReadingPeer {
 public:
  // Binds to port 0, so that the system picks a free port, and asks getsockname which one it was.
  // Listening starts before the constructor returns, so a client may connect at once, even if the
  // thread has not yet reached accept.
  ReadingPeer() : listener_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool listening =
        bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        listen(listener_, 1) == 0 &&
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (!listening) return;  // Then nothing connects, and the bench says so.
    port_ = ntohs(address.sin_port);
    // The thread uses this object through `this`, which is why the class cannot be copied and why
    // the destructor joins the thread before it closes the listener.
    reader_ = std::thread([this] {
      const int connection = accept(listener_, nullptr, nullptr);
      std::vector<char> sink(4 << 20);
      while (read(connection, sink.data(), sink.size()) > 0) continue;
      close(connection);
    });
  }
  ~ReadingPeer() {
    shutdown(listener_, SHUT_RDWR);  // Should no connection have come, the wait for one ends.
    // No thread was started if listening failed. Otherwise the join waits until the reader sees
    // the end of its connection, or until accept fails after the shutdown.
    if (reader_.joinable()) reader_.join();
    close(listener_);
  }
  ReadingPeer(const ReadingPeer&) = delete;
  ReadingPeer& operator=(const ReadingPeer&) = delete;

  Uint16 port() const { return port_; }

 private:
  int listener_;
  Uint16 port_ = 0;
  std::thread reader_;
};

// The fixed seed gives both contenders the same bytes for a given size.
std::string Payload(std::int64_t size) {
  std::string payload(static_cast<std::size_t>(size), '\0');
  std::ranges::generate(payload, std::minstd_rand(7));
  return payload;
}

void Engine(benchmark::State& state) {
  const ReadingPeer peer;
  IPaddress address{};
  // SDL_net keeps host and port in network byte order, which these two calls write whatever the
  // host's own order.
  SDLNet_Write32(INADDR_LOOPBACK, &address.host);
  SDLNet_Write16(peer.port(), &address.port);
  TCPsocket socket = SDLNet_TCP_Open(&address);
  if (!socket) return state.SkipWithError("No connection.");
  const std::string payload = Payload(state.range());
  DataNet packet{.type = 7,
                 .command = 1,
                 .aux = 0,
                 .size = static_cast<Uint32>(payload.size()),
                 .checksum = 0,
                 .payload = payload.data()};
  for ([[maybe_unused]] auto iteration : state) {
    if (!INetwork->Send(socket, &packet, 0)) return state.SkipWithError("A send failed.");
  }
  state.SetBytesProcessed(state.iterations() * state.range());
  SDLNet_TCP_Close(socket);
}

// Writes the lowest byte first: 0x01020304 becomes 04 03 02 01.
void Put32(char* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>(value >> (8 * i));
}

/// XORs each whole little-endian word with the word key and each byte after them with the byte key.
void Scramble(char* bytes, std::size_t size) {
  // Rounds down to whole words: of 10 bytes, 8 go through the word key and the last 2 through the
  // byte key. The 12-byte header has no such tail.
  const std::size_t words = size / 4 * 4;
  for (std::size_t i = 0; i < words; i += 4) {
    std::uint32_t word = 0;
    // Through memcpy, as `bytes` need not be aligned for a 32-bit access.
    std::memcpy(&word, bytes + i, 4);
    word ^= kWordKey;  // The host is little-endian, as the wire.
    std::memcpy(bytes + i, &word, 4);
  }
  for (std::size_t i = words; i < size; ++i) bytes[i] ^= static_cast<char>(kByteKey);
}

void PlainSocket(benchmark::State& state) {
  const ReadingPeer peer;
  // The local variable hides the function of the same name, hence the `::`.
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  const int on = 1;
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(peer.port());
  if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return state.SkipWithError("No connection.");
  }
  const std::string payload = Payload(state.range());
  // One buffer for header and payload, reused by each pass, so that a packet can leave in a single
  // send.
  std::vector<char> message(kHeaderSize + payload.size());
  std::mt19937 generator(1);
  for ([[maybe_unused]] auto iteration : state) {
    char* header = message.data();
    header[0] = 7;
    header[1] = 1;
    const auto aux = static_cast<std::uint16_t>(generator());
    header[2] = static_cast<char>(aux);
    header[3] = static_cast<char>(aux >> 8);
    Put32(header + 4, static_cast<std::uint32_t>(payload.size()));
    // The checksum is computed with its own field at zero. The buffer still holds the previous
    // pass's scrambled header, so without this line the old bytes would enter the sum.
    Put32(header + 8, 0);
    const auto* bytes = reinterpret_cast<const Bytef*>(payload.data());
    // The two CRCs are added, and the cast keeps the low 32 bits of the sum.
    Put32(header + 8,
          static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(header), kHeaderSize) +
                                     crc32(0, bytes, static_cast<uInt>(payload.size()))));
    // Only after the checksum is in place, as it covers the plain bytes. The payload is scrambled
    // in its copy, which leaves the original plain for the next pass.
    Scramble(header, kHeaderSize);
    std::memcpy(message.data() + kHeaderSize, payload.data(), payload.size());
    Scramble(message.data() + kHeaderSize, payload.size());
    // A send may take only part of the message, above all of a large one; the loop goes on from
    // the first byte not yet taken.
    for (std::size_t sent = 0; sent < message.size();) {
      const ssize_t taken = send(socket, message.data() + sent, message.size() - sent, 0);
      if (taken <= 0) return state.SkipWithError("A send failed.");
      sent += static_cast<std::size_t>(taken);
    }
  }
  // Counts the payload without the header, as Engine does, so that the two rates compare.
  state.SetBytesProcessed(state.iterations() * state.range());
  // The peer reads until this end closes, so this has to come before the peer's destructor waits
  // for its thread.
  close(socket);
}

// Real time, because a sender that waits for the peer to empty the socket's buffer uses no CPU
// time.
void Messages(benchmark::internal::Benchmark* send) { send->Arg(16)->Arg(1024)->UseRealTime(); }

void Large(benchmark::internal::Benchmark* send) {
  send->Arg(256 << 20)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(Engine)->Name("Packets/Quillmar")->Apply(Messages);
BENCHMARK(PlainSocket)->Name("Packets/plain socket")->Apply(Messages);
BENCHMARK(Engine)->Name("Large packet/Quillmar")->Apply(Large);
BENCHMARK(PlainSocket)->Name("Large packet/plain socket")->Apply(Large);

}  // namespace
