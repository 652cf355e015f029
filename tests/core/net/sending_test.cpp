/*
 * Sends packets through the layer over real loopback connections and checks the bytes at the far
 * end, the caller's record, the two logs, the statistics and the remembered failures. A test
 * usually connects a socket, seeds the generator of the side that sends, calls Send, SendDataNet
 * or SendToClients, and then compares what the far end decoded with what the layer recorded. Side
 * 0 is the client side and side 1 the server, in the calls as in the statistics. TakeLog returns
 * only what is new since its last call, so its place between sends decides which lines a check
 * sees. Sends that may block run beside a reader or in a thread of their own, and their results
 * are read only after the join.
 */
#include <pthread.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <numeric>
#include <random>
#include <set>
#include <thread>

#include "core/net/loopback.h"

namespace qlm::test {
namespace {

using Sending = NetworkTest;
using ::testing::AllOf;
using ::testing::AnyOf;
using ::testing::Each;
using ::testing::Field;
using ::testing::Ge;
using ::testing::Le;
using ::testing::SizeIs;

/// A packet record over a payload that the test keeps.
DataNet PacketOf(Uint8 type, Uint8 command, const std::string& payload, Uint16 aux = 0) {
  // An empty payload becomes a null pointer with size 0, which is a valid packet of 12 header
  // bytes. A null pointer with a size above 0 is refused instead.
  return {.type = type,
          .command = command,
          .aux = aux,
          .size = static_cast<Uint32>(payload.size()),
          .checksum = 0,
          .payload = payload.empty() ? nullptr : payload.data()};
}

// Clears the whole field first, so a shorter text is followed by zeros. A text that fills the
// field leaves no zero byte, and a longer one is cut.
void Name(PeerName& name, std::string_view text) {
  name = {};
  std::ranges::copy(text.substr(0, name.size()), name.begin());
}

/// A send's error line for either reason that the host may give for a peer that has gone.
::testing::Matcher<std::string> PeerGoneLine(const std::string& start, const std::string& end) {
  return AnyOf(start + "Broken pipe" + end, start + "Connection reset by peer" + end);
}

// Splits a log into lines that keep their newline, so that whole lines can be compared: "a\nb\n"
// gives "a\n" and "b\n", and an empty log gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end = 0; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start + 1));
  }
  return lines;
}

TEST_F(Sending, PutsEachPacketOnTheWireInItsFormAndCountsIt) {
  struct Case {
    Uint8 type;
    Uint8 command;
    Uint16 aux;
    std::string payload;
    // Whether the layer must draw the aux from its generator; otherwise the caller's own aux must
    // go out.
    bool fresh_aux;
  };
  std::string long_payload(2 * 4096 + 3, '\0');  // More than the parts that go out, and a tail.
  for (std::size_t i = 0; i < long_payload.size(); ++i) {
    // As 37 is odd, any 256 neighbouring bytes all differ, so a lost or doubled byte shows. Byte 0
    // is 11, byte 1 is 48, and byte 7 is 270 - 256 = 14.
    long_payload[i] = static_cast<char>(i * 37 + 11);
  }
  const Case cases[] = {
      {7, 3, 0, "hello", true},  // One word with the word constant, one byte with the byte one.
      {7, 3, 0, "", true},       // Only the header goes into the checksum.
      {32, 36, 0x1234, "x", false}, {32, 38, 0xBEEF, "", false},   {32, 44, 0x1234, "", true},
      {64, 1, 0, "abcd", true},     {9, 2, 0, long_payload, true},
  };
  auto [near, far] = listener_.Connect();
  net().outgoing.Seed(11);
  const std::vector<Uint16> auxes = AuxSequence(11, std::size(cases));
  std::size_t drawn = 0;
  Uint32 bytes = 0;

  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.type} << "," << int{c.command});
    const std::string before = c.payload;
    DataNet packet = PacketOf(c.type, c.command, c.payload, c.aux);
    // The result is the payload's size, but 12 for a header alone, so that 0 is left to mean
    // failure.
    EXPECT_EQ(network().Send(near.get(), &packet, 0), c.payload.empty() ? 12 : c.payload.size());

    const std::optional<Packet> received = far.Receive();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->type, c.type);
    EXPECT_EQ(received->command, c.command);
    EXPECT_EQ(received->size, c.payload.size());
    EXPECT_EQ(received->payload, before);
    // A packet that keeps its aux must not use up a value. The first two packets take values 0 and
    // 1, the next two take none, and so the packet 32,44 must carry value 2.
    EXPECT_EQ(received->aux, c.fresh_aux ? auxes[drawn++] : c.aux);
    EXPECT_EQ(received->checksum, received->ExpectedChecksum());
    // Type 32 travels with a checksum of 0.
    EXPECT_TRUE(c.type != 32 || received->checksum == 0);

    // The caller's record tells what was sent; its payload is as it was.
    EXPECT_EQ(packet.aux, received->aux);
    EXPECT_EQ(packet.checksum, received->checksum);
    EXPECT_EQ(packet.payload, c.payload.empty() ? nullptr : c.payload.data());
    EXPECT_EQ(c.payload, before);
    // Header and payload both count. The seven packets make 7 * 12 + 5 + 1 + 4 + 8195 = 8289
    // bytes.
    bytes += 12 + received->size;
  }
  const SendStatistics& client = net().statistics[0];
  EXPECT_THAT((std::vector<Uint32>{client.layer_packets, client.counted_packets, client.bytes}),
              ElementsAre(3, 1, bytes));
  const SendStatistics& server = net().statistics[1];
  EXPECT_THAT((std::vector<Uint32>{server.layer_packets, server.counted_packets, server.bytes}),
              ElementsAre(0, 0, 0));
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(Sending, DrawsEveryAuxFromTheClientSidesGenerator) {
  constexpr std::size_t kCount = 1300;  // Past two twists of the generator's 624 words.
  struct Case {
    const char* name;
    void (*prepare)(Mt19937&);
    std::vector<Uint16> expected;
  };
  const Case cases[] = {
      {"seeded", [](Mt19937& generator) { generator.Seed(42); }, AuxSequence(42, kCount)},
      {"to seed itself", [](Mt19937& generator) { generator.index = Mt19937::kUnseeded; },
       AuxSequence(std::mt19937::default_seed, kCount)},
      {"as made", [](Mt19937&) {}, std::vector<Uint16>(kCount, 0)},
      {"with an index below 0, taken as used up",
       [](Mt19937& generator) {
         // The words are those of seed 42, and only the index is spoilt. The layer must renew the
         // words before the first draw, just as it does after plain seeding, and so give the same
         // sequence.
         generator.Seed(42);
         generator.index = -1;
       },
       AuxSequence(42, kCount)},
  };
  for (const Case& c : cases) {
    auto [near, far] = listener_.Connect();
    // Puts the generator back to its newly made state, which the case "as made" tests as it is and
    // which keeps one case's draws out of the next.
    net().outgoing = {};
    c.prepare(net().outgoing);
    DataNet packet = PacketOf(7, 0, "");
    // All the packets go out before the first is read, so the connection has to hold 1300 * 12 =
    // 15600 bytes.
    for (std::size_t i = 0; i < kCount; ++i) network().Send(near.get(), &packet, 0);

    std::vector<Uint16> auxes;
    while (auxes.size() < kCount) {
      const std::optional<Packet> received = far.Receive();
      // Too few packets leave a shorter list, which fails the comparison below instead of looping
      // on.
      if (!received) break;
      auxes.push_back(received->aux);
    }
    EXPECT_EQ(auxes, c.expected) << c.name;
  }
}

TEST_F(Sending, RefusesWhatCannotBeSentAndSendsNothing) {
  FarEnd& client = AddClient("A", 1);
  net().outgoing.Seed(2);
  auto [near, far] = listener_.Connect();
  const std::string payload = "hello";
  struct Case {
    const char* name;
    TCPsocket socket;
    bool with_packet;
    int side;
    bool with_payload;
    std::string line;
  };
  const Case cases[] = {
      {"no packet", near.get(), false, 0, true, ""},
      {"no socket", nullptr, true, 0, true, ""},
      {"side 2", near.get(), true, 2, true, ""},
      {"side -1", near.get(), true, -1, true, ""},
      {"a size without payload", near.get(), true, 0, false, ""},
      {"a socket of no client", near.get(), true, 1, true,
       " . [INetwork->SendDataNet(7,3)] Error(3): no connected client has the socket (Sent by "
       "server).\n"},
  };
  for (const Case& c : cases) {
    // The aux is not 0, so that a refused send which still wrote to the record would show.
    DataNet packet = PacketOf(7, 3, payload, 0x77);
    // The size stays 5, and this is the contradiction that the case is about.
    if (!c.with_payload) packet.payload = nullptr;
    EXPECT_EQ(network().SendDataNet(c.socket, c.with_packet ? &packet : nullptr, c.side), 0)
        << c.name;
    EXPECT_EQ(packet.aux, 0x77) << c.name;
    EXPECT_EQ(packet.checksum, 0) << c.name;
    EXPECT_EQ(TakeLog(), c.line) << c.name;
  }

  // What comes next at either end is the first packet, with the first aux, of its generator.
  DataNet marker = PacketOf(8, 0, "");
  // A refused call that had sent something would put another packet before the marker, and one
  // that had drawn an aux would give the marker the second value of its generator.
  network().Send(near.get(), &marker, 0);
  network().SendToClients(&marker, -1, -1);
  // Both markers come from one record, but each must carry its own side's aux: seed 2 for the
  // client side, seed 1 for the server's client.
  for (auto [end, seed] : {std::pair<FarEnd*, int>{&far, 2}, {&client, 1}}) {
    const std::optional<Packet> received = end->Receive();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->type, 8);
    EXPECT_EQ(received->aux, AuxSequence(static_cast<std::uint32_t>(seed), 1)[0]);
  }
  // The marker's header is all that was counted, so the refused calls added nothing.
  EXPECT_EQ(net().statistics[0].bytes, 12);
  EXPECT_EQ(net().statistics[1].bytes, 12);
}

TEST_F(Sending, LogsAFailedSendWithItsSideAndCountsNothing) {
  const SocketPtr deaf = DeafSocket();
  // Enters the client in the table by hand, as side 1 sends only to sockets that it finds there.
  ClientRecord& client = net().At(net().client_count++);
  client.socket = DeafSocket();
  Name(client.name, "Deaf");
  Name(net().own_name, "sixteen-chars-ab");  // All of the field, with no zero byte after it.
  const std::pair<TCPsocket, std::string> cases[] = {
      {deaf.get(), "(Sent by 'sixteen-chars-ab')"},
      {client.socket.get(), "(Sent by server)"},
  };
  // The side is also the index of its case: the client side signs with its own name, the server as
  // "server".
  for (int side = 0; side < 2; ++side) {
    const std::string payload = "hello";
    DataNet packet = PacketOf(7, 3, payload);
    EXPECT_EQ(network().SendDataNet(cases[side].first, &packet, side), 0);
    EXPECT_EQ(TakeLog(), " . [INetwork->SendDataNet(7,3)] Error(1): Server sockets cannot send " +
                             cases[side].second + ".\n");
    EXPECT_EQ(payload, "hello");
  }
  for (const SendStatistics& statistics : net().statistics) EXPECT_EQ(statistics.bytes, 0);
}

// Global because a handler without captures can reach nothing else, and atomic because the handler
// may interrupt the code that reads it.
std::atomic<int> pipe_signals = 0;

/// Counts SIGPIPE, in place of what the program does with it, for as long as it lives.
class PipeSignalCounter {
 public:
  PipeSignalCounter() {
    // Zeroed, so no flags are set: the handler stays in place after the first signal and can count
    // several.
    struct sigaction counting {};
    counting.sa_handler = [](int) { ++pipe_signals; };
    sigaction(SIGPIPE, &counting, &previous_);
  }
  ~PipeSignalCounter() { sigaction(SIGPIPE, &previous_, nullptr); }
  PipeSignalCounter(const PipeSignalCounter&) = delete;
  PipeSignalCounter& operator=(const PipeSignalCounter&) = delete;

  // True for any handler but the default and "ignore". A null new action makes sigaction only
  // report the current one.
  static bool IsInPlace() {
    struct sigaction current {};
    sigaction(SIGPIPE, nullptr, &current);
    return current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
  }

 private:
  struct sigaction previous_ {};
};

// With a null set, pthread_sigmask changes nothing, whatever its first argument, and only reports
// the calling thread's mask.
bool PipeSignalBlocked() {
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  return sigismember(&mask, SIGPIPE) == 1;
}

TEST_F(Sending, FailsWithoutASignalWhenThePeerHasGone) {
  const PipeSignalCounter counter;
  // Both loops below share this limit, so a reset that never takes effect ends in a failed
  // assertion and not in a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  {
    // First, that a plain send to a peer that has gone raises the signal here.
    auto [plain, far] = listener_.ConnectPlain();
    far.Reset();
    // One send is not enough: the first may still be accepted, or may only report the reset. The
    // signal comes with a send on a connection already known to be broken.
    while (pipe_signals == 0 && std::chrono::steady_clock::now() < deadline) {
      send(plain.descriptor(), "x", 1, 0);
    }
    ASSERT_GT(pipe_signals, 0);
    // From here on the count covers the layer's sends alone.
    pipe_signals = 0;
  }

  auto [near, far] = listener_.Connect();
  Name(net().own_name, "Tester");
  far.Reset();
  const std::string payload = "hello";
  DataNet packet = PacketOf(7, 3, payload);
  Uint32 sent = 0;
  int failed = 0;
  // Sends may succeed until the reset has arrived, so they are counted too. Three failures are one
  // more than the host has reasons, so at least one reason must repeat.
  while (failed < 3 && std::chrono::steady_clock::now() < deadline) {
    if (network().Send(near.get(), &packet, 0)) {
      ++sent;
    } else {
      ++failed;
    }
  }
  ASSERT_EQ(failed, 3);
  EXPECT_EQ(pipe_signals, 0);
  // The layer must leave the program's handling of the signal as it was: neither the handler
  // replaced nor the signal left blocked.
  EXPECT_TRUE(PipeSignalCounter::IsInPlace());
  EXPECT_FALSE(PipeSignalBlocked());
  // Each packet that went out is 12 + 5 = 17 bytes; the failed ones add nothing.
  EXPECT_EQ(net().statistics[0].bytes, sent * 17);
  // Each of the host's reasons once: the reset, and the closed pipe after it.
  const std::vector<std::string> lines = Lines(TakeLog());
  EXPECT_THAT(lines, AllOf(SizeIs(AllOf(Ge(1), Le(2))),
                           Each(PeerGoneLine(" . [INetwork->SendDataNet(7,3)] Error(1): ",
                                             " (Sent by 'Tester').\n"))));
  // A set drops duplicates, so equal sizes mean that no line came twice.
  EXPECT_EQ(std::set(lines.begin(), lines.end()).size(), lines.size());
}

/// The bytes of a packet on the wire.
std::size_t FrameSize(const std::string& payload) { return 12 + payload.size(); }

TEST_F(Sending, HandsAPacketToTheHostInOneCallOrInPartsAsLargeAsTheSocketTakes) {
  auto [near, far] = listener_.Connect();
  // What a new connection's send buffer takes, which the near end's can only have outgrown.
  int buffer = 0;
  socklen_t length = sizeof buffer;
  ASSERT_EQ(getsockopt(listener_.ConnectPlain().first.descriptor(), SOL_SOCKET, SO_SNDBUF, &buffer,
                       &length),
            0);
  ASSERT_GT(buffer, 0);
  // With headers these are 28 and 1036 bytes, which must go out in one call, and 24 MiB, which
  // must go out in parts.
  for (const std::size_t size : {std::size_t{16}, std::size_t{1024}, std::size_t{24} << 20}) {
    SCOPED_TRACE(size);
    std::string payload(size, '\0');
    // Seeded with the size, so that every run sends the same bytes.
    std::ranges::generate(payload, std::minstd_rand(static_cast<unsigned>(size)));
    std::optional<Packet> received;
    // The reader has to run during the send: the largest packet is more than the connection
    // buffers, and the send would wait for room.
    std::thread reader([&, &far = far] { received = far.Receive(); });
    DataNet packet = PacketOf(7, 3, payload);
    std::vector<LockedCall> calls;
    {
      const Watchdog watchdog("A send to a reading peer");
      calls = RecordCalls([&, socket = near.get()] { network().Send(socket, &packet, 0); });
      reader.join();
    }
    ASSERT_TRUE(received);
    EXPECT_EQ(received->payload, payload);
    EXPECT_EQ(received->checksum, received->ExpectedChecksum());

    std::vector<std::size_t> parts;
    for (const LockedCall& call : calls) {
      if (IsSend(call)) parts.push_back(call.size);
    }
    // The sizes are those handed to the host. As the payload arrived whole, a sum equal to the
    // packet means that no byte was handed over twice.
    EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), std::size_t{0}), FrameSize(payload));
    if (FrameSize(payload) <= 4096) {
      // One call of the host, and no other to keep SIGPIPE away.
      EXPECT_THAT(calls, ElementsAre(Field(&LockedCall::function, "send")));
    } else {
      // The last part is whatever remains and may be small, so only the others must reach the
      // smaller of the buffer's size and 4 MiB.
      parts.pop_back();
      EXPECT_THAT(parts,
                  Each(Ge(std::min<std::size_t>(static_cast<std::size_t>(buffer), 4 << 20))));
      EXPECT_THAT(calls, Each(Field(&LockedCall::function, AnyOf("send", "getsockopt"))));
    }
  }
}

TEST_F(Sending, FailsWithCode2WhenThePayloadIsCutOff) {
  // The far end takes in little, and the host buffers far less than the payload, so the send is
  // still under way when the far end goes.
  Listener narrow(16 * 1024);
  auto [near, far] = narrow.Connect();
  Name(net().own_name, "Tester");
  const std::string payload(32 << 20, 'Q');
  DataNet packet = PacketOf(7, 3, payload);
  int result = -1;
  // The send gets a thread of its own because it blocks until the far end is reset below.
  std::thread sender([&, socket = near.get()] { result = network().Send(socket, &packet, 0); });
  // Once the header has arrived, the failure can only fall in the payload, which is what code 2
  // stands for, as against code 1.
  EXPECT_EQ(far.ReadRaw(12).size(), 12);
  far.Reset();
  sender.join();

  EXPECT_EQ(result, 0);
  EXPECT_THAT(TakeLog(),
              PeerGoneLine(" . [INetwork->SendDataNet(7,3)] Error(2): ", " (Sent by 'Tester').\n"));
  // The part of the payload that did go out is not counted.
  EXPECT_EQ(net().statistics[0].bytes, 0);
  EXPECT_EQ(payload, std::string(32 << 20, 'Q'));
}

TEST_F(Sending, LogsEachReasonOnceForEachSocketAndCountsTheRest) {
  constexpr int kClients = 16;  // Of the server, which all go at once.
  constexpr int kOwn = 24;      // The client side's own connections, to peers that go as well.
  constexpr int kRounds = 25;
  net().server_running = true;
  std::vector<std::string> names;
  for (int index = 0; index < kClients; ++index) {
    names.push_back("peer" + std::to_string(index));
    AddClient(names.back().c_str(), static_cast<std::uint32_t>(index));
  }
  std::vector<SocketPtr> own;
  for (int index = 0; index < kOwn; ++index) {
    auto [near, far] = listener_.Connect();
    // Keeps the near ends open through all the rounds, since a closed socket's failures are
    // forgotten.
    own.push_back(std::move(near));
    far_ends_.push_back(std::move(far));
  }
  Name(net().own_name, "Tester");
  for (FarEnd& end : far_ends_) end.Reset();

  const std::string payload = "hello";
  DataNet packet = PacketOf(7, 1, payload);
  int own_failures = 0;
  for (int round = 0; round < kRounds; ++round) {
    network().SendToClients(&packet, -1, -1);
    for (const SocketPtr& socket : own)
      own_failures += network().Send(socket.get(), &packet, 0) == 0;
  }

  // At most a line for each of the host's two reasons, on each socket.
  const std::vector<std::string> lines = Lines(TakeLog());
  const auto ending = [&lines](const std::string& end) {
    return std::ranges::count_if(lines,
                                 [&end](const std::string& line) { return line.ends_with(end); });
  };
  // Between 16 and 32 lines for the server and between 24 and 48 for the client side, though each
  // socket is tried 25 times.
  EXPECT_THAT(ending(" (Sent by server).\n"), AllOf(Ge(kClients), Le(2 * kClients)));
  EXPECT_THAT(ending(" (Sent by 'Tester').\n"), AllOf(Ge(kOwn), Le(2 * kOwn)));
  const std::vector<std::string> layer_lines = Lines(TakeLayerLog());
  for (const std::string& name : names) {
    const std::string failed = " [SERVER] Error: DataNet could not be sent to '" + name + "'.\n";
    EXPECT_THAT(std::ranges::count(layer_lines, failed), AllOf(Ge(1), Le(2))) << name;
  }
  EXPECT_THAT(layer_lines.size(), Le(2 * 2 * kClients));  // Each with the packet's description.

  // The failures that were not logged were counted, each under its socket.
  Uint32 counted = 0;
  for (const auto& [socket, failures] : net().failures) {
    for (const FailureCause& cause : failures.causes) counted += static_cast<Uint32>(cause.count);
  }
  // Every packet is 17 bytes, so the bytes of both sides give the number that went out.
  const Uint32 sent = (net().statistics[0].bytes + net().statistics[1].bytes) / 17;
  // All (16 + 24) * 25 = 1000 attempts must be either sent or counted. The sum comes out only if a
  // cause's count includes the failure that was logged, and if the server tries its failing
  // clients in every round.
  EXPECT_EQ(counted + sent, (kClients + kOwn) * kRounds);
  // More than 24 * 23 = 552 of the 600 sends must fail, which leaves less than two early successes
  // for each socket on average.
  EXPECT_GT(own_failures, kOwn * (kRounds - 2));
}

TEST_F(Sending, ForgetsTheOldestFailingSocketFirstWhenItRemembersTooMany) {
  // Has to equal the layer's own limit, as the checks below depend on the exact send at which the
  // first socket is forgotten.
  constexpr std::size_t kRemembered = 1024;
  // Addresses that are no client's sockets: a send to one fails before it would touch it.
  std::vector<char> places(kRemembered + 1);
  // Sends once to the address and tells whether the failure was logged, that is, whether the layer
  // took it for a new one. Side 1 makes the layer look for the address among its clients, where it
  // is not found.
  const auto fails_with_a_line = [&](std::size_t place) {
    DataNet packet = PacketOf(7, 1, "");
    EXPECT_EQ(network().Send(reinterpret_cast<TCPsocket>(&places[place]), &packet, 1), 0);
    const std::string log = TakeLog();
    EXPECT_THAT(log, AnyOf("",
                           " . [INetwork->SendDataNet(7,1)] Error(3): no connected client has "
                           "the socket (Sent by server).\n"));
    return !log.empty();
  };
  for (std::size_t place = 0; place < kRemembered; ++place) {
    ASSERT_TRUE(fails_with_a_line(place)) << place;
  }
  // This repeat must not make place 0 any younger. It is still the first to be forgotten below, so
  // age runs from a socket's first failure and not from its latest.
  EXPECT_FALSE(fails_with_a_line(0));
  EXPECT_FALSE(fails_with_a_line(kRemembered - 1));
  // One more forgets the first, whose failure is then new again, and so forgets the second.
  EXPECT_TRUE(fails_with_a_line(kRemembered));
  EXPECT_TRUE(fails_with_a_line(0));
  EXPECT_FALSE(fails_with_a_line(2));
  EXPECT_FALSE(fails_with_a_line(kRemembered - 1));
  // Place 1 made room when place 0 came back, so its failure counts as new again.
  EXPECT_TRUE(fails_with_a_line(1));
}

// Failures are kept under the socket's address, which a later socket may be given. An entry that
// outlived its socket would then keep the new one's first error out of the log.
TEST_F(Sending, ForgetsTheFailuresOfASocketWhenItCloses) {
  // Sockets that fail every send, which the layer closes in each of its ways.
  net().server_socket = DeafSocket();
  net().client_socket = DeafSocket();
  ClientRecord& client = net().At(net().client_count++);
  client.socket = DeafSocket();
  client.name = {'D'};
  StartStandIn(true);
  StartStandIn(false);
  // Makes one send fail and checks that it was remembered; without that, the empty map after the
  // closing would prove nothing.
  const auto fail = [this](TCPsocket socket, int side) {
    DataNet packet = PacketOf(7, 1, "");
    EXPECT_EQ(network().Send(socket, &packet, side), 0);
    EXPECT_TRUE(net().failures.contains(socket));
  };
  fail(client.socket.get(), 1);
  network().LogoutClient(0, false);
  EXPECT_THAT(net().failures, IsEmpty());

  fail(net().client_socket.get(), 0);
  CloseStuckClient(net());
  EXPECT_THAT(net().failures, IsEmpty());

  // The stuck client's closing took the first client socket, so the ordinary closing needs
  // another.
  net().client_socket = DeafSocket();
  fail(net().client_socket.get(), 0);
  network().CloseClient();
  EXPECT_THAT(net().failures, IsEmpty());

  // Side 0, because the server's own socket is not in the client table where side 1 would look for
  // it.
  fail(net().server_socket.get(), 0);
  network().CloseServer();
  EXPECT_THAT(net().failures, IsEmpty());
}

}  // namespace
}  // namespace qlm::test
