// Sends from several of a game's own threads at once, on sockets that the game opened itself.

#include <chrono>
#include <map>
#include <thread>

#include "core/net/loopback.h"

namespace qlm::test {
namespace {

using ::testing::UnorderedElementsAreArray;

/// What the sender on one socket sends in one round: of a length that varies, so that payloads end
/// on every position of a word.
std::string PayloadOf(int sender, int round) {
  return "sender " + std::to_string(sender) + " round " + std::to_string(round) + ":" +
         std::string(static_cast<std::size_t>(round % 41), static_cast<char>('a' + sender));
}

/// A game without the layer's start-up, so without its mutexes; or with them, as the start-up
/// makes them.
struct Locking {
  const char* name;
  bool startup_mutexes;
};

class Threads : public NetworkTest, public ::testing::WithParamInterface<Locking> {
 protected:
  Threads() {
    if (!GetParam().startup_mutexes) {
      net().send_mutex.reset();
      net().socket_mutex.reset();
    }
  }
};

TEST_P(Threads, SendAtOnceEachOnItsOwnSocketAndEveryStreamStaysWhole) {
  constexpr int kRounds = 1500;
  // Two send from the client side, and so draw on one generator; two from the server side, each to
  // a client of its own.
  constexpr int kSides[] = {0, 0, 1, 1};
  constexpr int kSenders = static_cast<int>(std::size(kSides));
  constexpr std::uint32_t kClientSeed = 7;
  net().server_running = true;
  net().outgoing.Seed(kClientSeed);
  std::vector<SocketPtr> own_sockets;
  std::vector<TCPsocket> sockets;
  std::vector<FarEnd*> ends;
  for (int sender = 0; sender < kSenders; ++sender) {
    if (kSides[sender] == 0) {
      auto [near, far] = listener_.Connect();
      sockets.push_back(own_sockets.emplace_back(std::move(near)).get());
      ends.push_back(&far_ends_.emplace_back(std::move(far)));
    } else {
      ends.push_back(&AddClient(("client" + std::to_string(sender)).c_str(),
                                100 + static_cast<std::uint32_t>(sender)));
      sockets.push_back(net().At(net().client_count - 1).socket.get());
    }
  }

  std::vector<std::vector<Packet>> streams(kSenders);
  std::vector<std::thread> threads;
  for (std::size_t sender = 0; sender < kSenders; ++sender) {
    threads.emplace_back([&, sender] {
      while (streams[sender].size() < kRounds) {
        std::optional<Packet> packet = ends[sender]->Receive();
        if (!packet) break;
        streams[sender].push_back(std::move(*packet));
      }
    });
  }
  std::vector<int> failures(kSenders);
  Uint32 bytes = 0;
  for (int sender = 0; sender < kSenders; ++sender) {
    for (int round = 0; round < kRounds; ++round) {
      bytes += static_cast<Uint32>(12 + PayloadOf(sender, round).size());
    }
    threads.emplace_back([&, sender] {
      for (int round = 0; round < kRounds; ++round) {
        const std::string payload = PayloadOf(sender, round);
        DataNet packet = PacketOf(payload, static_cast<Uint8>(sender));
        const auto index = static_cast<std::size_t>(sender);
        failures[index] += network().Send(sockets[index], &packet, kSides[index]) == 0;
      }
    });
  }
  {
    const Watchdog watchdog("Sending from four threads");
    for (std::thread& thread : threads) thread.join();
  }

  std::vector<Uint16> client_side_auxes;
  for (std::size_t sender = 0; sender < kSenders; ++sender) {
    SCOPED_TRACE(sender);
    EXPECT_EQ(failures[sender], 0);
    ASSERT_EQ(streams[sender].size(), kRounds);
    std::vector<Uint16> auxes;
    for (int round = 0; round < kRounds; ++round) {
      const Packet& packet = streams[sender][static_cast<std::size_t>(round)];
      EXPECT_EQ(packet.command, sender);
      EXPECT_EQ(packet.payload, PayloadOf(static_cast<int>(sender), round));
      EXPECT_EQ(packet.checksum, packet.ExpectedChecksum());
      auxes.push_back(packet.aux);
    }
    if (kSides[sender] == 1) {
      EXPECT_EQ(auxes, AuxSequence(100 + static_cast<std::uint32_t>(sender), kRounds));
    } else {
      client_side_auxes.insert(client_side_auxes.end(), auxes.begin(), auxes.end());
    }
  }
  // The client side's senders shared out its generator's numbers, each drawn once.
  EXPECT_THAT(client_side_auxes,
              UnorderedElementsAreArray(AuxSequence(kClientSeed, client_side_auxes.size())));
  EXPECT_EQ(net().statistics[0].bytes + net().statistics[1].bytes, bytes);
  EXPECT_EQ(TakeLog(), "");
}

TEST_P(Threads, ASendStuckOnAPeerThatDoesNotReadHoldsUpNoOtherSocket) {
  Listener narrow(4096);
  std::atomic<std::uint8_t> unused_state = 0;
  SendingStandIn& stuck =
      AllSendingStandIns().emplace_back(network(), narrow.Connect(), unused_state);
  const SocketPtr stuck_socket = stuck.TakeSocket();
  ThreadPtr stuck_thread = stuck.Take();
  ASSERT_TRUE(stuck.WaitUntilStuck());

  net().server_socket = DeafSocket();
  FarEnd& first = AddClient("A", 1);
  FarEnd& second = AddClient("B", 2);
  auto [near, far] = listener_.Connect();
  {
    const Watchdog watchdog("Sending beside a stuck send");
    std::thread other([&, socket = near.get()] {
      const std::string payload = "beside";
      DataNet packet = PacketOf(payload, 2);
      EXPECT_EQ(network().Send(socket, &packet, 0), payload.size());
      network().SendToClients(&packet, -1, -1);
      network().LogoutClient(0, true);
    });
    other.join();
  }
  EXPECT_EQ(far.Receive()->payload, "beside");
  EXPECT_EQ(first.Receive()->payload, "beside");
  EXPECT_EQ(first.Receive()->command, 44);
  EXPECT_EQ(second.Receive()->payload, "beside");
  EXPECT_EQ(second.Receive()->command, 42);
  EXPECT_EQ(net().client_count, 1);

  // Once its peer goes, the stuck send fails, and its thread ends.
  stuck.Release();
  {
    const Watchdog watchdog("Ending the stuck send");
    stuck_thread.reset();
  }
  EXPECT_TRUE(stuck.Finished());
}

/// Waits until `count` senders wait for the turn of `socket`.
void AwaitWaiters(const SocketTurns& turns, TCPsocket socket, std::size_t count) {
  while (turns.Waiting(socket) < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_P(Threads, ASendThatWaitsForTheClientSocketIsDoneBeforeItClosesOrNotAtAll) {
  constexpr int kRounds = 20;
  StartStandIn(false);
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    auto [near, far] = listener_.Connect();
    TCPsocket socket = near.get();
    net().client_socket = std::move(near);
    const std::string payload = "last";
    DataNet packet = PacketOf(payload);
    int result = -1;
    std::vector<std::thread> threads;
    {
      const Watchdog watchdog("Closing the client side under a waiting send");
      {
        // A send under way, as it were, for which a send and a close wait.
        const SocketTurns::Turn turn = net().turns.Take(socket);
        threads.emplace_back([&] { result = network().Send(socket, &packet, 0); });
        AwaitWaiters(net().turns, socket, 1);
        threads.emplace_back([this] { network().CloseClient(); });
        AwaitWaiters(net().turns, socket, 2);
      }
      // And a second close, while the first may be under way.
      threads.emplace_back([this] { network().CloseClient(); });
      for (std::thread& thread : threads) thread.join();
    }
    const std::optional<Packet> received = far.Receive();
    if (result == 0) {
      EXPECT_FALSE(received);
    } else {
      EXPECT_EQ(result, payload.size());
      ASSERT_TRUE(received);
      EXPECT_EQ(received->payload, payload);
      EXPECT_TRUE(far.AtEnd());
    }
    EXPECT_FALSE(net().client_socket);
  }
  EXPECT_EQ(TakeLog(), "");
}

std::string CaseName(const ::testing::TestParamInfo<Locking>& test) { return test.param.name; }

INSTANTIATE_TEST_SUITE_P(, Threads,
                         ::testing::Values(Locking{"AsAGame", false},
                                           Locking{"WithTheStartUpsMutexes", true}),
                         CaseName);

}  // namespace
}  // namespace qlm::test
