#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <thread>

#include "core/net/loopback.h"

namespace qlm::test {
namespace {

using Lifetime = NetworkTest;

// Both warnings go to the layer's own log, while the one about a layer still initialised goes to
// the log that TakeLog reads.
constexpr char kClientWarning[] =
    " [INetwork:~INetwork()] Warning: the client is still running, close it or use Quit() method "
    "to do a safe exiting.\n";
constexpr char kServerWarning[] =
    " [INetwork:~INetwork()] Warning: the server is still running, close it or use Quit() method "
    "to do a safe exiting.\n";

TEST_F(Lifetime, ALayerThatNeverStartedGoesWithoutAWord) {
  DeleteNetwork();
  EXPECT_EQ(TakeLog(), "");
  EXPECT_EQ(TakeLayerLog(), "");
  EXPECT_EQ(Delays(), 0);
}

TEST_F(Lifetime, WarnsOfALayerThatIsStillInitialised) {
  net().initialised = true;
  DeleteNetwork();
  EXPECT_EQ(
      TakeLog(),
      " . [INetwork:~INetwork()] Warning: INetwork is still initialized, use Quit() method to "
      "do a safe exiting.\n");
  EXPECT_EQ(TakeLayerLog(), "");
}

TEST_F(Lifetime, WorksWithoutMutexesOrLogAndGoesSilently) {
  // Takes away what the fixture set up, so the steps below meet null mutexes and a null log.
  net().log.reset();
  net().socket_mutex.reset();
  net().send_mutex.reset();
  net().server_socket = DeafSocket();
  FarEnd& a = AddClient("A", 1);
  FarEnd& b = AddClient("B", 2);
  const std::string payload = "hello";
  DataNet packet{
      .type = 7, .command = 1, .aux = 0, .size = 5, .checksum = 0, .payload = payload.data()};
  network().SendToClients(&packet, -1, -1);
  network().LogoutClient(0, true);
  EXPECT_EQ(a.Receive()->payload, "hello");
  EXPECT_EQ(a.Receive()->command, 44);
  EXPECT_EQ(b.Receive()->payload, "hello");
  EXPECT_EQ(b.Receive()->payload, std::string({'A', '\0'}));

  // The flag alone brings on the full wait of eleven delays, though there is no thread that could
  // end.
  net().client_running = true;
  DeleteNetwork();
  EXPECT_EQ(Delays(), 11);
  EXPECT_EQ(TakeLog(), "");
  EXPECT_TRUE(b.AtEnd());
}

TEST_F(Lifetime, ClosesAndKillsAClientThreadThatIsStuckInASend) {
  // The small receive buffer at the far end fills soon, which brings the sender to a halt in its
  // send.
  Listener small(4096);
  SendingStandIn& stand_in =
      AllSendingStandIns().emplace_back(network(), small.Connect(), net().client_thread_state);
  net().client_socket = stand_in.TakeSocket();
  net().client_thread = stand_in.Take();
  net().client_running = true;
  // Deleting the layer earlier could catch the thread between two sends, which is a different
  // case.
  ASSERT_TRUE(stand_in.WaitUntilStuck());

  {
    // If the close waited for the send, the deletion would never return; the watchdog then ends
    // the process.
    const Watchdog watchdog("Deleting the layer");
    DeleteNetwork();
  }
  EXPECT_EQ(Delays(), 11);
  // Run sets this after its loop of sends, so false means that the thread never left the loop.
  EXPECT_FALSE(stand_in.Finished());
  EXPECT_EQ(TakeLog(), "");
  EXPECT_EQ(TakeLayerLog(), std::string(kClientWarning) + " [CLIENT] Info: client closed.\n");
}

struct StopCase {
  const char* name;
  bool server;
  bool ends;  ///< During the second wait; else never.
  // Calls of SDL_Delay: 2 when the thread ends during the second, 11 when it never ends.
  int waits;
};

class Stopping : public NetworkTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(Stopping, WaitsForTheThreadAndKillsItWhenItDoesNotEnd) {
  const StopCase& c = GetParam();
  FarEnd* far = nullptr;
  TCPsocket socket = nullptr;
  if (c.server) {
    net().server_socket = DeafSocket();
    far = &AddClient("A", 1);
    socket = net().At(0).socket.get();
  } else {
    auto [near, end] = listener_.Connect();
    net().client_socket = std::move(near);
    far = &far_ends_.emplace_back(std::move(end));
  }
  StartStandIn(c.server);
  StandInThread& stand_in = stand_ins_.back();
  std::atomic<std::uint8_t>& state =
      c.server ? net().server_thread_state : net().client_thread_state;
  OnDelay([&](int count) {
    if (!c.ends || count != 2) return;
    stand_in.Release();
    // Stays inside the wait until the state says ended, so the layer's next look finds it and the
    // count stays at 2. After 30 seconds it gives up, and the test fails instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (state != kThreadEnded && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
  });

  DeleteNetwork();
  EXPECT_EQ(Delays(), c.waits);
  EXPECT_EQ(stand_in.Finished(), c.ends);
  EXPECT_EQ(TakeLog(), "");

  std::string expected = c.server ? kServerWarning : kClientWarning;
  if (!c.ends && c.server) {
    char line[128];
    std::snprintf(line, sizeof line,
                  " [SERVER] Info: client 'A' logged out,it was using socket 0x%" PRIxPTR
                  ".\n"
                  " [SERVER] Info: Server closed.\n",
                  reinterpret_cast<std::uintptr_t>(socket));
    expected += line;
    // The goodbye has to be read first, or AtEnd would find its bytes. Where the thread ended by
    // itself, AtEnd shows that no goodbye was sent.
    EXPECT_EQ(far->Receive()->command, 44);
  } else if (!c.ends) {
    expected += " [CLIENT] Info: client closed.\n";
  }
  EXPECT_EQ(TakeLayerLog(), expected);
  EXPECT_TRUE(far->AtEnd());  // Closed by the side's closing, or with what the layer still held.
}

std::string CaseName(const ::testing::TestParamInfo<StopCase>& test) { return test.param.name; }

// The empty prefix leaves the tests named by the suite and the case alone.
INSTANTIATE_TEST_SUITE_P(, Stopping,
                         ::testing::Values(StopCase{"ClientEnding", false, true, 2},
                                           StopCase{"ClientStuck", false, false, 11},
                                           StopCase{"ServerEnding", true, true, 2},
                                           StopCase{"ServerStuck", true, false, 11}),
                         CaseName);

}  // namespace
}  // namespace qlm::test
