/*
 * Drives the network layer over real loopback connections and checks how it sends to its clients,
 * logs them out and closes down. The tests fill the layer's tables by hand, call its operations,
 * then read the far ends to see what arrived and take the logs to see what was reported. The
 * clients' generators are seeded by the tests, so the aux of a packet can be predicted. Taking a
 * log also empties it, so the order of the checks matters.
 */
#include <cinttypes>
#include <cstdio>

#include "core/net/loopback.h"

namespace qlm::test {
namespace {

using Clients = NetworkTest;
using namespace std::string_literals;

// The packet borrows the payload's bytes, so the string has to outlive it. An empty string gives a
// null pointer and size 0, which is why a marker can be built from a temporary.
DataNet PacketOf(Uint8 type, Uint8 command, const std::string& payload) {
  return {.type = type,
          .command = command,
          .aux = 0,
          .size = static_cast<Uint32>(payload.size()),
          .checksum = 0,
          .payload = payload.empty() ? nullptr : payload.data()};
}

/// A packet of the layer's own, as a client sees it: type 32, a command and a payload.
std::tuple<int, int, std::string> LayerPacket(const std::optional<Packet>& packet) {
  // No Uint8 equals -1, so a lost packet fails the comparison without being dereferenced.
  if (!packet) return {-1, -1, "(none)"};
  return {packet->type, packet->command, packet->payload};
}

std::string LoggedOut(const std::string& name, const void* socket) {
  // The socket serves as a number only, so it may be closed already. With a name of 16 characters
  // and 16 hex digits the line takes 24 + 16 + 35 + 16 + 2 = 93 characters.
  char line[128];
  std::snprintf(line, sizeof line,
                " [SERVER] Info: client '%s' logged out,it was using socket 0x%" PRIxPTR ".\n",
                name.c_str(), reinterpret_cast<std::uintptr_t>(socket));
  return line;
}

TEST_F(Clients, SendToClientsReachesTheClientsChosen) {
  net().server_running = true;
  const std::uint32_t seeds[] = {11, 12, 13};
  for (const std::uint32_t seed : seeds) AddClient(("client" + std::to_string(seed)).c_str(), seed);
  struct Case {
    int except;
    int only;
    std::vector<int> reached;
    std::string line;
  };
  // An `except` of -1 leaves nobody out, and an `only` of -1 picks everybody. When both name
  // client 1, the exception wins and nothing is logged, while an index without a client, such as 3
  // among three clients, gives an error line.
  const Case cases[] = {
      {-1, -1, {0, 1, 2}, ""},
      {2, -1, {0, 1}, ""},
      {0, -1, {1, 2}, ""},
      {-1, 1, {1}, ""},
      {1, 1, {}, ""},
      {-1, 3, {}, " [SERVER] Error: there is no client 3 to send a DataNet to.\n"},
      {-1, 16, {}, " [SERVER] Error: there is no client 16 to send a DataNet to.\n"},
      {-1, -2, {}, " [SERVER] Error: there is no client -2 to send a DataNet to.\n"},
  };
  // Collected over all the cases, since a generator goes on from one send to the next: client 0
  // gets two rounds and eight markers, so ten values are compared at the end.
  std::vector<std::vector<Uint16>> auxes(std::size(seeds));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "except " << c.except << ", only " << c.only);
    const std::string payload = "round";
    DataNet packet = PacketOf(7, 1, payload);
    network().SendToClients(&packet, c.except, c.only);
    EXPECT_EQ(TakeLayerLog(), c.line);
    // A marker after it shows what came before.
    DataNet marker = PacketOf(8, 0, "");
    for (int index = 0; index < 3; ++index) {
      network().Send(net().At(index).socket.get(), &marker, 1);
    }
    for (int index = 0; index < 3; ++index) {
      std::vector<int> types;
      // The marker ends the loop, so nobody waits for a packet that must not come: a client left
      // out yields {8}, one reached yields {7, 8}.
      while (types.empty() || types.back() == 7) {
        const std::optional<Packet> received = far_ends_[static_cast<std::size_t>(index)].Receive();
        ASSERT_TRUE(received);
        EXPECT_EQ(received->checksum, received->ExpectedChecksum());
        types.push_back(received->type);
        auxes[static_cast<std::size_t>(index)].push_back(received->aux);
      }
      const bool reached = std::ranges::count(c.reached, index) != 0;
      EXPECT_EQ(types, (reached ? std::vector<int>{7, 8} : std::vector<int>{8})) << index;
    }
  }
  // Each client's packets drew on its own generator, one after another.
  for (std::size_t index = 0; index < std::size(seeds); ++index) {
    // A client that was passed over must not have drawn a value, or its sequence would show a gap.
    EXPECT_EQ(auxes[index], AuxSequence(seeds[index], auxes[index].size())) << index;
  }
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(Clients, SendToClientsLogsEachClientThatItFails) {
  net().server_running = true;
  FarEnd& first = AddClient("A", 1);
  // Takes the place between A and C with a socket on which sending fails, so the failure comes in
  // the middle of the round.
  ClientRecord& deaf = net().At(net().client_count++);
  deaf.socket = DeafSocket();
  deaf.name = {'D', 'e', 'a', 'f'};
  deaf.outgoing.Seed(2);
  FarEnd& third = AddClient("C", 3);

  const std::string payload = "hello";
  DataNet packet = PacketOf(7, 1, payload);
  network().SendToClients(&packet, -1, -1);
  // The failure at index 1 must not stop the round: the clients before and after it get the
  // payload.
  for (FarEnd* end : {&first, &third}) EXPECT_EQ(end->Receive()->payload, "hello");
  EXPECT_EQ(TakeLog(),
            " . [INetwork->SendDataNet(7,1)] Error(1): Server sockets cannot send (Sent by "
            "server).\n");

  // The log names the packet by its address, so the expected line is built from the same object.
  const auto describe = [&packet](const char* side, int aux) {
    char line[160];
    std::snprintf(line, sizeof line,
                  " %s Info: DataNet 0x%" PRIxPTR ": - Type: 7 - Cmd: 1 - Aux: %d - Size: 5\n",
                  side, reinterpret_cast<std::uintptr_t>(&packet), aux);
    return std::string(line);
  };
  // This aux is the first value for seed 2: the deaf client drew its number although the send
  // failed.
  EXPECT_EQ(TakeLayerLog(), " [SERVER] Error: DataNet could not be sent to 'Deaf'.\n" +
                                describe("[SERVER]", AuxSequence(2, 1)[0]));

  // Described by itself, it shows the aux that went to the last client, and the side.
  net().server_running = false;
  network().LogDataNet(&packet);
  // A null packet adds no line, so the log taken next holds one description.
  network().LogDataNet(nullptr);
  EXPECT_EQ(TakeLayerLog(), describe("[CLIENT]", AuxSequence(3, 1)[0]));
}

TEST_F(Clients, LogoutClosesTheGapAndTellsTheOthers) {
  net().server_socket = DeafSocket();
  const std::string full_name = "0123456789abcdef";  // All of the name's field, no zero byte.
  FarEnd& a = AddClient(full_name.c_str(), 1);
  FarEnd& b = AddClient("B", 2);
  FarEnd& c = AddClient("C", 3);
  // Taken before the logout, because the records move down and A's socket is closed by it.
  TCPsocket a_socket = net().At(0).socket.get();
  TCPsocket b_socket = net().At(1).socket.get();
  TCPsocket c_socket = net().At(2).socket.get();

  network().LogoutClient(0, true);
  // The leaving client gets command 44 without a payload, then the end of the connection, and no
  // 42 about itself.
  const std::optional<Packet> goodbye = a.Receive();
  EXPECT_EQ(LayerPacket(goodbye), std::tuple(32, 44, ""));
  EXPECT_EQ(goodbye->aux, AuxSequence(1, 1)[0]);
  EXPECT_TRUE(a.AtEnd());
  for (auto [end, seed] : {std::pair<FarEnd*, std::uint32_t>{&b, 2}, {&c, 3}}) {
    const std::optional<Packet> left = end->Receive();
    // The notice holds the name and one zero byte, so the full name of 16 characters makes a
    // payload of 17 bytes.
    EXPECT_EQ(LayerPacket(left), std::tuple(32, 42, full_name + '\0'));
    EXPECT_EQ(left->aux, AuxSequence(seed, 1)[0]);
  }
  EXPECT_EQ(net().client_count, 2);
  // B has moved from 1 to 0 and C from 2 to 1; place 2, now free, must have lost its socket and
  // name.
  EXPECT_EQ(network().FindClient(b_socket), 0);
  EXPECT_EQ(network().FindClient(c_socket), 1);
  EXPECT_EQ(NameText(net().At(0).name), "B");
  EXPECT_FALSE(net().At(2).socket || net().At(2).name[0]);
  EXPECT_TRUE(ServerSetHoldsExactly({net().server_socket.get(), b_socket, c_socket}));
  EXPECT_EQ(TakeLayerLog(), LoggedOut(full_name, a_socket));

  // The last one, without notice. The one left keeps its generator where it was.
  network().LogoutClient(1, false);
  EXPECT_TRUE(c.AtEnd());
  const std::optional<Packet> left = b.Receive();
  EXPECT_EQ(LayerPacket(left), std::tuple(32, 42, "C\0"s));
  // The second value for seed 2: the first went with the notice about A, and the generator moved
  // along with B's record.
  EXPECT_EQ(left->aux, AuxSequence(2, 2)[1]);
  EXPECT_TRUE(ServerSetHoldsExactly({net().server_socket.get(), b_socket}));
  EXPECT_EQ(TakeLayerLog(), LoggedOut("C", c_socket));

  // No client there: nothing at all.
  for (const int index : {-1, 1, 5, 16}) network().LogoutClient(index, true);
  EXPECT_EQ(net().client_count, 1);
  // Had one of those calls sent a notice, B would receive it ahead of this marker, and the type
  // would be 32.
  DataNet marker = PacketOf(8, 0, "");
  network().SendToClients(&marker, -1, -1);
  EXPECT_EQ(b.Receive()->type, 8);
  EXPECT_EQ(TakeLayerLog(), "");
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(Clients, CloseServerLogsOutEveryClientWithNotice) {
  net().server_socket = DeafSocket();
  network().UpdateSocketSet();
  const std::string names[] = {"A", "B", "C"};
  std::vector<TCPsocket> sockets;
  for (const std::string& name : names) {
    AddClient(name.c_str(), 1);
    sockets.push_back(net().At(net().client_count - 1).socket.get());
  }

  // Without the server's thread there is nothing to close.
  net().server_running = true;
  // The flag alone is not enough: the call lowers it, but leaves the clients, the set and the
  // socket as they are.
  network().CloseServer();
  EXPECT_FALSE(net().server_running);
  EXPECT_EQ(net().client_count, 3);
  EXPECT_TRUE(net().server_set && net().server_socket);
  EXPECT_EQ(TakeLayerLog(), "");

  StartStandIn(true);
  network().CloseServer();
  std::string lines;
  for (std::size_t index = 0; index < 3; ++index) {
    FarEnd& end = far_ends_[index];
    // Clients go in the order of the table, so each hears of those before it and then gets its own
    // goodbye: C reads the notices for A and B, then 44.
    for (std::size_t before = 0; before < index; ++before) {
      EXPECT_EQ(LayerPacket(end.Receive()), std::tuple(32, 42, names[before] + '\0'));
    }
    EXPECT_EQ(LayerPacket(end.Receive()), std::tuple(32, 44, ""));
    EXPECT_TRUE(end.AtEnd());
    lines += LoggedOut(names[index], sockets[index]);
  }
  EXPECT_EQ(TakeLayerLog(), lines + " [SERVER] Info: Server closed.\n");
  EXPECT_FALSE(net().server_set || net().server_socket || net().server_running);
  EXPECT_EQ(net().client_count, 0);
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(Clients, CloseClientClosesTheConnectionToTheServer) {
  // The layer gets the near end; the test keeps the far end to see the connection close.
  auto [near, far] = listener_.Connect();
  net().client_socket = std::move(near);
  net().client_set.reset(SDLNet_AllocSocketSet(1));
  net().own_name = {'T', 'e', 's', 't', 'e', 'r'};

  net().client_running = true;
  network().CloseClient();
  EXPECT_FALSE(net().client_running);
  EXPECT_TRUE(net().client_socket && net().client_set);
  EXPECT_EQ(NameText(net().own_name), "Tester");
  EXPECT_EQ(TakeLayerLog(), "");

  // With a thread in place the same call also closes the socket, drops the set and clears the
  // name.
  StartStandIn(false);
  network().CloseClient();
  EXPECT_TRUE(far.AtEnd());
  EXPECT_FALSE(net().client_socket || net().client_set || net().client_running);
  EXPECT_EQ(NameText(net().own_name), "");
  EXPECT_EQ(TakeLayerLog(), " [CLIENT] Info: client closed.\n");
}

TEST_F(Clients, ChangesSocketsUnderTheSocketMutexAndSendsUnderNeither) {
  net().server_socket = DeafSocket();
  for (const char* name : {"A", "B", "C", "D"}) AddClient(name, 1);
  // The far end is a temporary that closes at once, as nothing here reads from it.
  net().client_socket = listener_.Connect().first;
  StartStandIn(true);
  StartStandIn(false);

  // A send that waits for its peer holds up no one who takes a mutex.
  const auto expect_discipline = [](const std::vector<LockedCall>& calls) {
    for (const LockedCall& call : calls) {
      // SDL_net calls other than sends must run with the socket mutex held, and sends with neither
      // mutex.
      if (call.function.starts_with("SDLNet_") || IsSend(call)) {
        EXPECT_FALSE(call.send_mutex) << call.function;
        EXPECT_EQ(call.socket_mutex, !IsSend(call)) << call.function;
      }
    }
  };
  const std::vector<LockedCall> calls = RecordCalls([this] {
    const std::string payload = "hello";
    DataNet packet = PacketOf(7, 1, payload);
    network().SendToClients(&packet, -1, -1);
    network().LogoutClient(1, true);
    network().UpdateSocketSet();
    network().LogoutClient(0, false);
    network().CloseClient();
  });
  expect_discipline(calls);
  const auto count = [&calls](const char* function) {
    return std::ranges::count(calls, function, &LockedCall::function);
  };
  // The closes come from two logouts and CloseClient, the new sets from the two logouts and
  // UpdateSocketSet.
  EXPECT_EQ(count("SDLNet_TCP_Close"), 3);
  EXPECT_EQ(count("SDLNet_AllocSocketSet"), 3);
  // Four sends for the round, a goodbye and three notices for the logout of client 1, and two
  // notices for the silent logout of client 0.
  EXPECT_EQ(std::ranges::count_if(calls, IsSend), 4 + (1 + 3) + 2);

  // What is left when the layer goes: the server's socket and set, and two clients.
  net().server_running = false;
  ReleaseStandIns();
  // Calls are noted while the destructor runs too, so the closes made there are held to the same
  // rule.
  const std::vector<LockedCall> last = RecordCalls([this] { DeleteNetwork(); });
  expect_discipline(last);
  EXPECT_EQ(std::ranges::count(last, "SDLNet_TCP_Close", &LockedCall::function), 3);
}

}  // namespace
}  // namespace qlm::test
