/*
 * Provides the far side of the network tests: plain sockets that decode what the layer sends,
 * threads that stand in for its own, a fixture that holds the layer, and wrappers around library
 * calls. The far ends work out packets, checksums and aux values by their own code, so an error in
 * the layer's encoding shows as a difference. The linker routes calls of the wrapped functions
 * here; the wrappers note which of the layer's two mutexes the calling thread holds, and
 * RecordCalls collects those notes while an action runs.
 */
#include "core/net/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

namespace qlm::test {
namespace {

constexpr int kPatience = 30'000;  ///< Milliseconds that a far end waits for each read.

constexpr std::size_t kStuckPayloadSize = 65'536;

// What the layer must have been built with; the far ends decode with them.
constexpr std::uint32_t kWordKey = QUILLMAR_NETWORK_XOR32;
constexpr std::uint8_t kByteKey = QUILLMAR_NETWORK_XOR8;

/// Undoes the scrambling of a header or a payload, as the wire form describes it.
void Unscramble(std::string& bytes) {
  // Whole words take the bytes of the 32-bit key, lowest first, and the rest takes the 8-bit key:
  // of 10 bytes, 0 to 7 use the former, 8 and 9 the latter.
  const std::size_t words = bytes.size() / 4;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint32_t key = i < words * 4 ? kWordKey >> (8 * (i % 4)) : kByteKey;
    bytes[i] = static_cast<char>(static_cast<std::uint8_t>(bytes[i]) ^ (key & 0xFF));
  }
}

// Reads a little-endian number from its last byte down: 0x2C 0x01 gives 0x01, then 0x012C, which
// is 300. The caller must make sure that the bytes are there.
std::uint32_t Field(const std::string& bytes, std::size_t offset, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = size; i-- > 0;) {
    value = value << 8 | static_cast<std::uint8_t>(bytes[offset + i]);
  }
  return value;
}

/// The CRC-32 of ISO-HDLC, bit by bit.
std::uint32_t BitwiseCrc(std::string_view bytes) {
  // The low bit goes first, so the polynomial below is in its reflected form. Without any bytes
  // the result is 0, the complement of this start.
  std::uint32_t crc = 0xFFFFFFFF;
  for (const char byte : bytes) {
    crc ^= static_cast<std::uint8_t>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? 0xEDB88320 : 0);
  }
  return ~crc;
}

// What the wrappers of SDL's and SDL_net's functions below watch and count.
std::mutex watch_lock;
bool recording = false;
std::vector<LockedCall> calls;
SDL_mutex* socket_mutex = nullptr;
SDL_mutex* send_mutex = nullptr;
// One list per thread, so a call is judged by what its own thread holds. A mutex locked twice
// stands here twice.
thread_local std::vector<SDL_mutex*> held;

// Not guarded by watch_lock, so the layer's waits have to happen on the test's own thread.
std::function<void(int)> on_delay;
int delays = 0;

// Called ahead of the real function, so the entry exists even if that function blocks, and shows
// the locks as they are at the call.
void Note(const char* function, std::size_t size = 0) {
  const std::lock_guard watch(watch_lock);
  if (!recording) return;
  const auto holds = [](SDL_mutex* mutex) {
    return mutex && std::ranges::find(held, mutex) != held.end();
  };
  calls.push_back({.function = function,
                   .socket_mutex = holds(socket_mutex),
                   .send_mutex = holds(send_mutex),
                   .size = size});
}

}  // namespace

Uint32 Packet::ExpectedChecksum() const {
  // The layer's own packets carry a checksum of 0.
  if (type == 32) return 0;
  // The checksum covers the header with its own four bytes at zero: the fields fill 1 + 1 + 2 + 4
  // = 8 of the 12 bytes, low byte first.
  std::string header(12, '\0');
  const std::uint32_t fields[] = {type, command, aux, size};
  const std::size_t sizes[] = {1, 1, 2, 4};
  std::size_t offset = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    for (std::size_t byte = 0; byte < sizes[i]; ++byte) {
      header[offset++] = static_cast<char>(fields[i] >> (8 * byte));
    }
  }
  // Header and payload are summed apart, and the addition wraps at 32 bits.
  return BitwiseCrc(header) + (payload.empty() ? 0 : BitwiseCrc(payload));
}

// Keeps the low 16 bits of each value. A longer sequence begins with the shorter one of the same
// seed, so a test can ask for two values and look at the second.
std::vector<Uint16> AuxSequence(std::uint32_t seed, std::size_t count) {
  std::mt19937 generator(seed);
  std::vector<Uint16> sequence(count);
  for (Uint16& aux : sequence) aux = static_cast<Uint16>(generator());
  return sequence;
}

FarEnd::~FarEnd() {
  // Reset leaves -1 behind, so the descriptor is not closed twice.
  if (descriptor_ >= 0) close(descriptor_);
}

// Gives fewer bytes than asked for when the connection ends, fails or stays silent too long;
// callers tell by the length.
std::string FarEnd::ReadRaw(std::size_t size) {
  std::string bytes(size, '\0');
  std::size_t filled = 0;
  while (filled < size) {
    pollfd ready{.fd = descriptor_, .events = POLLIN, .revents = 0};
    if (poll(&ready, 1, kPatience) != 1) break;
    // TCP may deliver a packet in pieces, so reading goes on where the last piece ended, with the
    // patience starting anew.
    const ssize_t got = read(descriptor_, bytes.data() + filled, size - filled);
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

std::optional<Packet> FarEnd::Receive() {
  std::string header = ReadRaw(12);
  // An end, a timeout and a packet cut short look alike to the caller: no packet.
  if (header.size() < 12) return std::nullopt;
  Unscramble(header);
  Packet packet{.type = static_cast<Uint8>(Field(header, 0, 1)),
                .command = static_cast<Uint8>(Field(header, 1, 1)),
                .aux = static_cast<Uint16>(Field(header, 2, 2)),
                .size = Field(header, 4, 4),
                .checksum = Field(header, 8, 4),
                .payload = {}};
  // The size had to be unscrambled first, and the payload's keys start over at its own first byte.
  // The checksum is kept as it came and is not verified here.
  packet.payload = ReadRaw(packet.size);
  if (packet.payload.size() < packet.size) return std::nullopt;
  Unscramble(packet.payload);
  return packet;
}

bool FarEnd::AtEnd() {
  pollfd ready{.fd = descriptor_, .events = POLLIN, .revents = 0};
  char byte = 0;
  // True only for an orderly close with nothing left to read; data, a reset and silence give
  // false. If there is data, one byte of it is lost, so later packets could not be decoded.
  return poll(&ready, 1, kPatience) == 1 && read(descriptor_, &byte, 1) == 0;
}

void FarEnd::Reset() {
  // Lingering for zero seconds makes the close send a reset, which the other side meets as an
  // error and not as an end.
  const linger abrupt{.l_onoff = 1, .l_linger = 0};
  setsockopt(descriptor_, SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
  close(std::exchange(descriptor_, -1));
}

Listener::Listener(int receive_buffer) : descriptor_(socket(AF_INET, SOCK_STREAM, 0)) {
  if (receive_buffer) {
    // Set on the listening socket, because accepted connections take their buffer size from it; 0
    // keeps the host's default.
    setsockopt(descriptor_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // Binding to port 0 lets the host choose a free port, which getsockname then reads back into the
  // address.
  const bool listening =
      bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      listen(descriptor_, 32) == 0 &&
      getsockname(descriptor_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  EXPECT_TRUE(listening);
  port_ = ntohs(address.sin_port);
}

Listener::~Listener() { close(descriptor_); }

std::pair<SocketPtr, FarEnd> Listener::Connect() {
  IPaddress address{};
  // SDL_net expects host and port in network byte order, which these functions write.
  SDLNet_Write32(INADDR_LOOPBACK, &address.host);
  SDLNet_Write16(port_, &address.port);
  // The host completes the connection in the listener's queue, so this returns before accept is
  // called, and one thread can do both.
  SocketPtr near(SDLNet_TCP_Open(&address));
  EXPECT_TRUE(near) << SDL_GetError();
  return {std::move(near), FarEnd(accept(descriptor_, nullptr, nullptr))};
}

std::pair<FarEnd, FarEnd> Listener::ConnectPlain() {
  FarEnd near(socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port_);
  EXPECT_EQ(connect(near.descriptor(), reinterpret_cast<const sockaddr*>(&address), sizeof address),
            0);
  return {std::move(near), FarEnd(accept(descriptor_, nullptr, nullptr))};
}

SocketPtr DeafSocket() {
  IPaddress anywhere{};  // Any address, and a port that the host chooses.
  // For host 0 SDL_net opens a listening socket, on which its send fails. It can thus serve as the
  // server's socket or as a client that cannot be reached.
  SocketPtr socket(SDLNet_TCP_Open(&anywhere));
  EXPECT_TRUE(socket) << SDL_GetError();
  return socket;
}

StandInThread::StandInThread(std::atomic<std::uint8_t>& state) : state_(state) {
  // The pipe has to exist before the thread, which reads from it at once.
  EXPECT_EQ(pipe(wake_), 0);
  thread_.reset(SDL_CreateThread(Run, this));
}

StandInThread::~StandInThread() {
  for (const int end : wake_) close(end);
}

// The byte stays in the pipe until it is read, so the release may come before the thread waits.
void StandInThread::Release() {
  const char byte = 1;
  EXPECT_EQ(write(wake_[1], &byte, 1), 1);
}

int StandInThread::Run(void* self) {
  auto& thread = *static_cast<StandInThread*>(self);
  // Into the object: a thread that is killed here leaves no poisoned stack for AddressSanitizer.
  static_cast<void>(read(thread.wake_[0], &thread.wake_byte_, 1));
  // Set before the state, so whoever sees kThreadEnded finds this true as well. A thread that is
  // killed in its read reaches neither.
  thread.finished_ = true;
  thread.state_ = kThreadEnded;
  return 0;
}

// near_ is a plain copy of the address, so the thread can go on sending once the layer has taken
// over the socket. It is read from socket_, which must therefore be declared first.
SendingStandIn::SendingStandIn(Quillmar_INetwork& network, std::pair<SocketPtr, FarEnd> connection,
                               std::atomic<std::uint8_t>& state)
    : network_(network),
      socket_(std::move(connection.first)),
      near_(socket_.get()),
      far_(std::move(connection.second)),
      state_(state),
      payload_(kStuckPayloadSize, 'x') {
  packet_ = {.type = 7,
             .command = 1,
             .aux = 0,
             .size = static_cast<Uint32>(payload_.size()),
             .checksum = 0,
             .payload = payload_.data()};
  // Started last, as Run uses the packet at once. The packet points into payload_ and the thread
  // at this object, so the object must stay where it is.
  thread_.reset(SDL_CreateThread(Run, this));
}

int SendingStandIn::Run(void* self) {
  auto& thread = *static_cast<SendingStandIn*>(self);
  // The kernel's number for the thread, which names its directory in /proc; it stays 0 until then.
  // The loop after it sends until a send fails.
  thread.task_ = static_cast<int>(syscall(SYS_gettid));
  while (thread.network_.Send(thread.near_, &thread.packet_, 0) > 0) continue;
  thread.finished_ = true;
  thread.state_ = kThreadEnded;
  return 0;
}

bool SendingStandIn::WaitsInSend() const {
  if (!task_) return false;
  const std::string task = "/proc/self/task/" + std::to_string(task_) + "/";
  // The state follows the name, which ends at the last parenthesis.
  const std::string status = ReadFile(task + "stat");
  // The name may hold parentheses itself: in "71 (a) b) S 1" only the last one comes before the
  // state. S is a sleep that a signal can interrupt.
  const std::size_t name_end = status.rfind(')');
  return name_end != std::string::npos && status.substr(name_end, 3) == ") S" &&
         ReadFile(task + "syscall").starts_with(std::to_string(SYS_sendto) + " ");
}

bool SendingStandIn::WaitUntilStuck() const {
  // Stuck for good once the far end's bytes stay as they are while the thread waits: no more of
  // them comes that could make room.
  std::optional<int> waiting_with;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatience);
  for (; std::chrono::steady_clock::now() < deadline;
       std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
    // Counts the unread bytes at the far end. Two looks in a row must agree: with 4000, 6000, 6000
    // the third returns true. A look that finds the thread outside its send starts over.
    int queued = -1;
    if (ioctl(far_.descriptor(), FIONREAD, &queued) != 0 || !WaitsInSend()) {
      waiting_with.reset();
    } else if (std::exchange(waiting_with, queued) == queued) {
      return true;
    }
  }
  return false;
}

std::deque<SendingStandIn>& AllSendingStandIns() {
  // Never freed, so the objects outlive the tests and their threads. A deque grows at its end
  // without moving the entries that threads point to.
  static auto* const all = new std::deque<SendingStandIn>;
  return *all;
}

Watchdog::Watchdog(const char* what)
    : watcher_([this, what] {
        // The watcher may run before the constructor ends, so lock_, done_ and ended_ must be
        // declared ahead of watcher_.
        std::unique_lock hold(lock_);
        // The condition is checked before waiting, so an end that comes first is not missed.
        if (done_.wait_for(hold, std::chrono::milliseconds(kPatience), [this] { return ended_; })) {
          return;
        }
        std::fprintf(stderr, "%s did not end within 30 seconds.\n", what);
        // Skips destructors and exit handlers, which could themselves wait for what is stuck.
        std::_Exit(EXIT_FAILURE);
      }) {}

Watchdog::~Watchdog() {
  {
    const std::lock_guard hold(lock_);
    ended_ = true;
  }
  done_.notify_one();
  watcher_.join();
}

NetworkTest::NetworkTest() : network_(std::in_place) {
  ILogSystem.Init(log_path_.c_str(), LOG_NEWFILE, 5, "Network test");
  net().log = std::make_unique<Quillmar_ILogSystem>();
  net().log->Init(layer_log_path_.c_str(), LOG_NEWFILE, 5, "Network layer");
  net().socket_mutex.reset(SDL_CreateMutex());
  net().send_mutex.reset(SDL_CreateMutex());
  {
    // Under the lock, as Note reads both from whichever thread makes a call.
    const std::lock_guard watch(watch_lock);
    socket_mutex = net().socket_mutex.get();
    send_mutex = net().send_mutex.get();
  }
  // Drops what opening the logs may have written, so a test sees only what comes after.
  TakeLog();
  TakeLayerLog();
}

NetworkTest::~NetworkTest() {
  // The test may have deleted the layer already. If not, lowering the flags leaves its destructor
  // no running side to wait for.
  if (network_) net().server_running = net().client_running = false;
  ReleaseStandIns();
  network_.reset();
  ILogSystem.Init(nullptr, 0, 0, nullptr);
  // Cleared after the layer has gone, since its destructor can call SDL_Delay; the next test
  // counts from zero.
  on_delay = nullptr;
  delays = 0;
}

FarEnd& NetworkTest::AddClient(const char* name, std::uint32_t seed) {
  auto [near, far] = listener_.Connect();
  // Takes the first free place, so the table must not be full. The server's socket set is not
  // touched.
  ClientRecord& client = net().At(net().client_count++);
  client.socket = std::move(near);
  const std::string_view text(name);
  // A name of kPeerNameSize characters or more fills the field and leaves no zero byte at its end.
  std::ranges::copy(text.substr(0, kPeerNameSize), client.name.begin());
  client.outgoing.Seed(seed);
  return far_ends_.emplace_back(std::move(far));
}

bool NetworkTest::ServerSetHoldsExactly(std::vector<TCPsocket> sockets) {
  // The set is emptied and refilled below, so nothing else may use it meanwhile.
  SDLNet_SocketSet set = net().server_set.get();
  if (!set || sockets.empty()) return false;
  const auto generic = [](TCPsocket socket) {
    return reinterpret_cast<SDLNet_GenericSocket>(socket);
  };
  // Taking out each one leaves one fewer; putting them back fills the set.
  bool holds = true;
  // SDLNet_DelSocket returns how many are left: 2, 1, 0 for three sockets. An extra socket in the
  // set raises these numbers, and a missing one gives an error.
  for (std::size_t i = 0; i < sockets.size(); ++i) {
    holds &= SDLNet_DelSocket(set, generic(sockets[i])) == static_cast<int>(sockets.size() - i - 1);
  }
  for (TCPsocket socket : sockets) SDLNet_AddSocket(set, generic(socket));
  // The set is full again and must refuse one more, which shows that it was allocated for exactly
  // this many.
  return holds && SDLNet_AddSocket(set, generic(sockets[0])) < 0;
}

void NetworkTest::StartStandIn(bool server) {
  StandInThread& stand_in =
      stand_ins_.emplace_back(server ? net().server_thread_state : net().client_thread_state);
  (server ? net().server_thread : net().client_thread) = stand_in.Take();
  (server ? net().server_running : net().client_running) = true;
}

void NetworkTest::ReleaseStandIns() {
  for (std::size_t index = first_stand_in_; index < stand_ins_.size(); ++index) {
    stand_ins_[index].Release();
  }
}

std::deque<StandInThread>& AllStandIns() {
  static auto* const all = new std::deque<StandInThread>;
  return *all;
}

// Empties the file after reading, so the next call gives only what came in between.
std::string NetworkTest::TakeLog() {
  std::string text = ReadText(log_path_);
  WriteFile(log_path_, "");
  return text;
}

std::string NetworkTest::TakeLayerLog() {
  std::string text = ReadText(layer_log_path_);
  WriteFile(layer_log_path_, "");
  return text;
}

void NetworkTest::OnDelay(std::function<void(int)> action) { on_delay = std::move(action); }

int NetworkTest::Delays() const { return delays; }

std::vector<LockedCall> NetworkTest::RecordCalls(const std::function<void()>& action) {
  {
    const std::lock_guard watch(watch_lock);
    calls.clear();
    recording = true;
  }
  // Runs without watch_lock, which Note takes itself: holding it here would block the first
  // wrapped call.
  action();
  const std::lock_guard watch(watch_lock);
  recording = false;
  return std::exchange(calls, {});
}

// The layer closes the socket of a client thread that is stuck sending on it, before it kills that
// thread: the close cannot wait for the send. ThreadSanitizer, which reads this, counts the two as
// a race on the socket.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" const char* __tsan_default_suppressions() { return "race:CloseStuckClient\n"; }

// The linker's --wrap fixes these names.
// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" {

// With --wrap the linker sends calls of SDL_mutexP to __wrap_SDL_mutexP, and __real_SDL_mutexP
// leads to the library's function.
int __real_SDL_mutexP(SDL_mutex* mutex);
int __real_SDL_mutexV(SDL_mutex* mutex);
void __real_SDLNet_TCP_Close(TCPsocket socket);
int __real_SDLNet_TCP_Send(TCPsocket socket, const void* data, int size);
SDLNet_SocketSet __real_SDLNet_AllocSocketSet(int size);
void __real_SDLNet_FreeSocketSet(SDLNet_SocketSet set);
int __real_SDLNet_AddSocket(SDLNet_SocketSet set, SDLNet_GenericSocket socket);

// The layer's waits take no time: each calls what the test asked for instead.
void __wrap_SDL_Delay(Uint32) {
  // Counted before the action, which thus sees 1 at the first wait.
  ++delays;
  if (on_delay) on_delay(delays);
}

int __wrap_SDL_mutexP(SDL_mutex* mutex) {
  const int result = __real_SDL_mutexP(mutex);
  held.push_back(mutex);
  return result;
}

int __wrap_SDL_mutexV(SDL_mutex* mutex) {
  // Removes the newest entry of this mutex: of {A, B, A} the last A goes. The step by one is
  // needed because base() points behind the element.
  if (const auto last = std::ranges::find(held.rbegin(), held.rend(), mutex); last != held.rend()) {
    held.erase(std::next(last).base());
  }
  return __real_SDL_mutexV(mutex);
}

void __wrap_SDLNet_TCP_Close(TCPsocket socket) {
  Note("SDLNet_TCP_Close");
  __real_SDLNet_TCP_Close(socket);
}

int __wrap_SDLNet_TCP_Send(TCPsocket socket, const void* data, int size) {
  // A negative size is noted as 0, since the cast alone would make it huge, but is passed on
  // unchanged.
  Note("SDLNet_TCP_Send", static_cast<std::size_t>(std::max(size, 0)));
  return __real_SDLNet_TCP_Send(socket, data, size);
}

SDLNet_SocketSet __wrap_SDLNet_AllocSocketSet(int size) {
  Note("SDLNet_AllocSocketSet");
  return __real_SDLNet_AllocSocketSet(size);
}

void __wrap_SDLNet_FreeSocketSet(SDLNet_SocketSet set) {
  Note("SDLNet_FreeSocketSet");
  __real_SDLNet_FreeSocketSet(set);
}

int __wrap_SDLNet_AddSocket(SDLNet_SocketSet set, SDLNet_GenericSocket socket) {
  Note("SDLNet_AddSocket");
  return __real_SDLNet_AddSocket(set, socket);
}

// The host's calls that a send might make, beside SDL_net's.
ssize_t __real_send(int descriptor, const void* data, std::size_t size, int flags);
ssize_t __real_sendto(int descriptor, const void* data, std::size_t size, int flags,
                      const sockaddr* address, socklen_t length);
ssize_t __real_sendmsg(int descriptor, const msghdr* message, int flags);
int __real_setsockopt(int descriptor, int level, int name, const void* value, socklen_t length);
int __real_getsockopt(int descriptor, int level, int name, void* value, socklen_t* length);
int __real_pthread_sigmask(int how, const sigset_t* set, sigset_t* previous);
int __real_sigpending(sigset_t* set);
int __real_sigtimedwait(const sigset_t* set, siginfo_t* info, const timespec* timeout);

ssize_t __wrap_send(int descriptor, const void* data, std::size_t size, int flags) {
  // Notes the size that was asked for; the result may be smaller.
  Note("send", size);
  return __real_send(descriptor, data, size, flags);
}

ssize_t __wrap_sendto(int descriptor, const void* data, std::size_t size, int flags,
                      const sockaddr* address, socklen_t length) {
  Note("sendto", size);
  return __real_sendto(descriptor, data, size, flags, address, length);
}

ssize_t __wrap_sendmsg(int descriptor, const msghdr* message, int flags) {
  // The pieces of a message are added up, so 12 and 5 bytes are noted as 17.
  std::size_t size = 0;
  for (std::size_t i = 0; i < message->msg_iovlen; ++i) size += message->msg_iov[i].iov_len;
  Note("sendmsg", size);
  return __real_sendmsg(descriptor, message, flags);
}

int __wrap_setsockopt(int descriptor, int level, int name, const void* value, socklen_t length) {
  Note("setsockopt");
  return __real_setsockopt(descriptor, level, name, value, length);
}

int __wrap_getsockopt(int descriptor, int level, int name, void* value, socklen_t* length) {
  Note("getsockopt");
  return __real_getsockopt(descriptor, level, name, value, length);
}

int __wrap_pthread_sigmask(int how, const sigset_t* set, sigset_t* previous) {
  // Noted without a size, which stays at its default of 0, as for the other calls that send
  // nothing.
  Note("pthread_sigmask");
  return __real_pthread_sigmask(how, set, previous);
}

int __wrap_sigpending(sigset_t* set) {
  Note("sigpending");
  return __real_sigpending(set);
}

int __wrap_sigtimedwait(const sigset_t* set, siginfo_t* info, const timespec* timeout) {
  Note("sigtimedwait");
  return __real_sigtimedwait(set, info, timeout);
}
}
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)

}  // namespace qlm::test
