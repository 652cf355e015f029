#include <set>
#include <thread>

#include "core/net/loopback.h"

namespace qlm::test {
namespace {

using Load = NetworkTest;

/// What one sending thread sends in one round: of a length that varies, so that payloads end on
/// every position of a word.
std::string PayloadOf(int thread, int round) {
  return "thread " + std::to_string(thread) + " round " + std::to_string(round) + ":" +
         std::string(static_cast<std::size_t>(round % 37), static_cast<char>('a' + thread));
}

/// Sends `rounds` packets of type 7 to every client, from each of `threads` threads at once.
std::vector<std::thread> StartSenders(Quillmar_INetwork& network, int threads, int rounds) {
  std::vector<std::thread> senders;
  for (int thread = 0; thread < threads; ++thread) {
    senders.emplace_back([&network, thread, rounds] {
      for (int round = 0; round < rounds; ++round) {
        const std::string payload = PayloadOf(thread, round);
        DataNet packet = PacketOf(payload, static_cast<Uint8>(thread));
        network.SendToClients(&packet, -1, -1);
      }
    });
  }
  return senders;
}

void JoinAll(std::vector<std::thread>& threads) {
  for (std::thread& thread : threads) thread.join();
}

/// What one client received.
struct Stream {
  std::vector<Packet> packets;
  bool ended = false;  ///< The connection was closed after them.

  /// Expects every packet whole, each aux the next of the client's generator, and from each sender
  /// its rounds from the first on, none missing: a client that is logged out misses only the end.
  void ExpectWhole(std::uint32_t seed, int threads) const {
    std::vector<Uint16> auxes;
    std::vector<std::vector<std::string>> payloads(static_cast<std::size_t>(threads));
    int damaged = 0;
    for (const Packet& packet : packets) {
      auxes.push_back(packet.aux);
      damaged += packet.checksum != packet.ExpectedChecksum();
      if (packet.type == 7) payloads.at(packet.command).push_back(packet.payload);
    }
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(auxes, AuxSequence(seed, auxes.size()));
    for (int thread = 0; thread < threads; ++thread) {
      const std::vector<std::string>& got = payloads[static_cast<std::size_t>(thread)];
      std::vector<std::string> expected;
      while (expected.size() < got.size()) {
        expected.push_back(PayloadOf(thread, static_cast<int>(expected.size())));
      }
      EXPECT_EQ(got, expected) << "from thread " << thread;
    }
  }

  /// The payloads of the senders' packets, in the order they came.
  std::vector<std::string> Order() const {
    std::vector<std::string> order;
    for (const Packet& packet : packets) {
      if (packet.type == 7) order.push_back(packet.payload);
    }
    return order;
  }

  /// The senders' packets.
  int Rounds() const { return static_cast<int>(std::ranges::count(packets, 7, &Packet::type)); }

  /// The payloads of the layer's packets with this command.
  std::multiset<std::string> LayerPayloads(Uint8 command) const {
    std::multiset<std::string> payloads;
    for (const Packet& packet : packets) {
      if (packet.type == 32 && packet.command == command) payloads.insert(packet.payload);
    }
    return payloads;
  }
};

TEST_F(Load, SixteenClientsEachGetTheRoundsOfFourThreadsWholeAndInOneOrder) {
  constexpr int kClients = 16;
  constexpr int kThreads = 4;
  constexpr int kRounds = 250;
  constexpr std::size_t kPackets = std::size_t{kThreads} * kRounds;
  net().server_running = true;
  for (int index = 0; index < kClients; ++index) {
    AddClient(("client" + std::to_string(index)).c_str(), 1000 + static_cast<std::uint32_t>(index));
  }

  std::vector<Stream> streams(kClients);
  std::vector<std::thread> readers;
  for (std::size_t index = 0; index < kClients; ++index) {
    readers.emplace_back([this, &streams, index] {
      while (streams[index].packets.size() < kPackets) {
        std::optional<Packet> packet = far_ends_[index].Receive();
        if (!packet) break;
        streams[index].packets.push_back(std::move(*packet));
      }
    });
  }
  std::vector<std::thread> senders = StartSenders(network(), kThreads, kRounds);
  {
    const Watchdog watchdog("Sending rounds from four threads");
    JoinAll(senders);
    JoinAll(readers);
  }

  Uint32 bytes = 0;
  for (int thread = 0; thread < kThreads; ++thread) {
    for (int round = 0; round < kRounds; ++round) {
      bytes += static_cast<Uint32>(12 + PayloadOf(thread, round).size());
    }
  }
  for (std::size_t index = 0; index < kClients; ++index) {
    SCOPED_TRACE(index);
    ASSERT_EQ(streams[index].packets.size(), kPackets);
    streams[index].ExpectWhole(1000 + static_cast<std::uint32_t>(index), kThreads);
    // Each round reached the clients as one: all of them in the order of the rounds.
    EXPECT_TRUE(streams[index].Order() == streams[0].Order());
  }
  EXPECT_EQ(net().statistics[1].bytes, kClients * bytes);
  EXPECT_EQ(TakeLog(), "");
  EXPECT_EQ(TakeLayerLog(), "");
}

TEST_F(Load, LogoutsAmongSendersLeaveEveryStreamWhole) {
  constexpr int kClients = 6;
  constexpr int kThreads = 3;
  constexpr int kRounds = 300;
  constexpr int kLogouts = 4;  // By two threads, two each, of whichever client is first then.
  net().server_socket = DeafSocket();
  network().UpdateSocketSet();
  for (int index = 0; index < kClients; ++index) {
    AddClient(("client" + std::to_string(index)).c_str(), 2000 + static_cast<std::uint32_t>(index));
  }

  std::vector<Stream> streams(kClients);
  std::vector<std::thread> readers;
  for (std::size_t index = 0; index < kClients; ++index) {
    readers.emplace_back([this, &streams, index] {
      Stream& stream = streams[index];
      // Until the connection ends, or all has come that a client that stays gets.
      int rounds = 0;
      int notices = 0;
      while (rounds < kThreads * kRounds || notices < kLogouts) {
        std::optional<Packet> packet = far_ends_[index].Receive();
        if (!packet) {
          stream.ended = true;
          break;
        }
        rounds += packet->type == 7;
        notices += packet->type == 32 && packet->command == 42;
        stream.packets.push_back(std::move(*packet));
      }
    });
  }
  std::vector<std::thread> threads = StartSenders(network(), kThreads, kRounds);
  for (int logger = 0; logger < 2; ++logger) {
    threads.emplace_back([this] {
      for (int logout = 0; logout < kLogouts / 2; ++logout) network().LogoutClient(0, true);
    });
  }
  JoinAll(threads);
  JoinAll(readers);

  std::multiset<std::string> gone;
  std::vector<const Stream*> stayed;
  std::vector<std::string> stayed_names;
  for (std::size_t index = 0; index < kClients; ++index) {
    SCOPED_TRACE(index);
    const Stream& stream = streams[index];
    stream.ExpectWhole(2000 + static_cast<std::uint32_t>(index), kThreads);
    const std::string name = "client" + std::to_string(index);
    if (stream.ended) {
      ASSERT_FALSE(stream.packets.empty());
      EXPECT_EQ(stream.packets.back().type, 32);
      EXPECT_EQ(stream.packets.back().command, 44);
      gone.insert(name + '\0');
    } else {
      EXPECT_EQ(stream.Rounds(), kThreads * kRounds);
      stayed.push_back(&stream);
      stayed_names.push_back(name);
    }
  }
  EXPECT_EQ(gone.size(), kLogouts);
  // Those that stayed are told of each that left, and keep their order in the table.
  std::vector<TCPsocket> set{net().server_socket.get()};
  ASSERT_EQ(net().client_count, kClients - kLogouts);
  for (int index = 0; index < net().client_count; ++index) {
    const auto place = static_cast<std::size_t>(index);
    EXPECT_EQ(NameText(net().At(index).name), stayed_names.at(place));
    EXPECT_EQ(stayed.at(place)->LayerPayloads(42), gone);
    set.push_back(net().At(index).socket.get());
  }
  EXPECT_TRUE(ServerSetHoldsExactly(set));
}

}  // namespace
}  // namespace qlm::test
