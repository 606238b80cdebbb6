// What peers and scripts may get wrong: headers that lie about their sizes, a greeting never
// answered, connects on ids that name no socket. Each is refused with its message, no crash.
#include "runtime/Files/Networking/NetworkTestSupport.h"

namespace {

using network_test::Framed;
using network_test::NetworkTest;
using network_test::Word;
using value_test::Number;
using value_test::String;

// Fixture for the fault tests. Its server is raw, so a peer counts as connected on accept and can
// send a broken header at once, with no greeting to answer first. Port 0 lets the system choose a
// free port, which ServerPort then reads back. The tests tell events apart by type: 1 for a
// connect, 2 for a disconnect, 3 for data and 4 for the result of an asynchronous connect.
class NetworkFaults : public NetworkTest {
 protected:
  int32_t RawServer() {
    return int32_t(AsNumber(Call("network_create_server_raw", {Number(0), Number(0), Number(8)})));
  }
};

TEST_F(NetworkFaults, ADatagramShorterThanItsHeaderSaysIsDropped) {
  const int32_t server =
      int32_t(AsNumber(Call("network_create_server", {Number(1), Number(0), Number(4)})));
  host::SocketHandle udp = host::SocketOpen(true);
  peers.push_back(udp);
  // The header is three words, 12 bytes in all, and its last word claims 100 bytes of payload
  // where only 4 follow.
  const std::string lying = Word(0xDEADC0DEu) + Word(12) + Word(100) + "four";
  ASSERT_EQ(host::SocketSendTo(udp, lying.data(), int32_t(lying.size()), 0x7F000001u,
                               ServerPort(server)),
            int32_t(lying.size()));
  // A good datagram follows the lying one, so the test waits for something that does arrive.
  // Exactly one data event then proves that the first was dropped and that the server still reads.
  const std::string honest = Framed("ok");
  host::SocketSendTo(udp, honest.data(), int32_t(honest.size()), 0x7F000001u, ServerPort(server));
  ASSERT_TRUE(Pump([&] { return HasType(3); }));
  ASSERT_EQ(OfType(3).size(), 1u);
  EXPECT_EQ(OfType(3)[0]->bytes, "ok");
  EXPECT_TRUE(DebugHas("claiming 100 bytes with 4"));
}

// An empty datagram is read and dropped: the datagrams behind it still arrive, at a server and
// at a socket.
TEST_F(NetworkFaults, AnEmptyDatagramIsDroppedAndTheOnesBehindItArrive) {
  for (const bool server : {true, false}) {
    SCOPED_TRACE(server ? "server" : "socket");
    // Without this, the data event of the server round would satisfy the wait in the socket round
    // before anything had arrived.
    events.clear();
    // A socket listens on the port it is made with: one the system has just given out.
    host::SocketHandle probe = host::SocketOpen(true);
    // Binding to port 0 makes the system pick a free port. The probe is closed before the port is
    // used, or the socket under test could not bind to it.
    ASSERT_TRUE(host::SocketBindLoopback(probe, 0));
    const int32_t freePort = host::SocketLocalPort(probe);
    host::SocketClose(probe);
    const int32_t id =
        server ? int32_t(AsNumber(Call("network_create_server", {Number(1), Number(0), Number(4)})))
               : int32_t(AsNumber(Call("network_create_socket_ext", {Number(1), Number(freePort)})));
    ASSERT_GE(id, 0);
    const int32_t port = server ? ServerPort(id) : freePort;
    host::SocketHandle udp = host::SocketOpen(true);
    peers.push_back(udp);
    ASSERT_EQ(host::SocketSendTo(udp, "", 0, 0x7F000001u, port), 0);
    const std::string after = Framed("after");
    ASSERT_EQ(host::SocketSendTo(udp, after.data(), int32_t(after.size()), 0x7F000001u, port), int32_t(after.size()));
    ASSERT_TRUE(Pump([&] { return HasType(3); }));
    // One event for two datagrams: the empty one must neither raise an event nor end the reading.
    ASSERT_EQ(OfType(3).size(), 1u);
    // Looking for the text inside the bytes accepts the payload with or without its header in
    // front.
    EXPECT_NE(OfType(3)[0]->bytes.find("after"), std::string::npos);
    Call("network_destroy", {Number(id)});
  }
}

// One broken stream: the label for the trace, the bytes sent after a good packet, and the packet
// limit to set first. Cases that leave out the limit get 0 from the default initializer.
struct BadHeader {
  const char* name;
  std::string bytes;
  int32_t packetLimit = 0;  // network_set_config option 6; 0: the default of 16 MB
};

TEST_F(NetworkFaults, StreamHeadersWithImpossibleSizesDropTheClient) {
  // Each size breaks a different check. 12 + 0xFFFFFFF8 wraps to 4 in 32 bits, so a sum taken
  // without care looks tiny; 12 + 0x7FFFFFFF exceeds a signed 32-bit value. A payload of exactly
  // 16 MB passes the cap only once its header is added. The last case makes 112 bytes against a
  // cap of 64, while the good packet before it, 17 bytes, still fits.
  const BadHeader cases[] = {
      {"payload size overflowing the packet length",
       Word(0xDEADC0DEu) + Word(12) + Word(0xFFFFFFF8u) + "xx"},
      {"payload size beyond any packet", Word(0xDEADC0DEu) + Word(12) + Word(0x7FFFFFFFu)},
      {"debugger total below its header", Word(0xBE11C0DEu) + Word(44) + Word(0) + "zz"},
      {"payload past the 16 MB cap", Word(0xDEADC0DEu) + Word(12) + Word(16 * 1024 * 1024) + "xx"},
      {"debugger total past the cap", Word(0xBE11C0DEu) + Word(44) + Word(16 * 1024 * 1024 + 1) + "zz"},
      {"payload past a cap of 64 bytes", Framed(std::string(100, 'x')), 64},
  };
  for (const BadHeader& c : cases) {
    SCOPED_TRACE(c.name);
    Call("network_set_config", {Number(6), Number(c.packetLimit)});
    events.clear();
    // Old lines have to go, or the message of an earlier case would satisfy the check for this
    // one.
    debug.lines.clear();
    const int32_t server = RawServer();
    host::SocketHandle peer = Peer(ServerPort(server));
    ASSERT_TRUE(Pump([&] { return HasType(1); }));
    const int32_t accepted = int32_t(OfType(1)[0]->Number("socket"));
    // The good packet and the bad header go out together. The packet in front must still be
    // delivered before the client is dropped, so a fault further on costs none of the data ahead
    // of it.
    SendAll(peer, Framed("first") + c.bytes);
    ASSERT_TRUE(Pump([&] { return HasType(2); }));
    ASSERT_EQ(OfType(3).size(), 1u);
    EXPECT_EQ(OfType(3)[0]->bytes, "first");
    EXPECT_TRUE(DebugHas("impossible size"));
    // Dropping a client has two halves: its slot in the socket table is freed and the server's
    // count goes down. Missing either one would use up the client limit over time.
    EXPECT_FALSE(g_SocketTable[accepted].inUse);
    EXPECT_EQ(g_SocketTable[server].server->clientCount, 0);
    Call("network_destroy", {Number(server)});
  }
  // The limit is a global that outlives the servers made here, so it is put back; 0 selects the
  // default.
  Call("network_set_config", {Number(6), Number(0)});
  EXPECT_EQ(g_network_max_packet_size, kNetworkDefaultMaxPacket);
}

TEST_F(NetworkFaults, AGreetingNeverAnsweredFreesTheSlotAfterTheTimeOut) {
  // Option 0 sets the time out, shortened here so that the silent peer is given up quickly.
  Call("network_set_config", {Number(0), Number(150)});
  const int32_t server =
      int32_t(AsNumber(Call("network_create_server", {Number(0), Number(0), Number(4)})));
  Peer(ServerPort(server));
  ASSERT_TRUE(Pump([&] { return g_SocketTable[server].server->clientCount == 1; }));
  // No connect event names the slot of a client still in its greeting, so the table is searched
  // for it. With a single client at most one entry matches.
  int32_t slot = -1;
  for (int32_t i = 0; i < kSocketTableSize; ++i) {
    if (g_SocketTable[i].acceptedByServer) slot = i;
  }
  ASSERT_GE(slot, 0);
  ASSERT_TRUE(Pump([&] { return !g_SocketTable[slot].inUse; }, 3000));
  EXPECT_EQ(g_SocketTable[server].server->clientCount, 0);
  EXPECT_TRUE(DebugHas("Handshake timed out"));
  EXPECT_TRUE(events.empty());  // never connected: no disconnect event either
}

TEST_F(NetworkFaults, AWrongHelloReplyFailsTheLoginWithoutEvents) {
  const int32_t server =
      int32_t(AsNumber(Call("network_create_server", {Number(0), Number(0), Number(4)})));
  host::SocketHandle peer = Peer(ServerPort(server));
  ASSERT_TRUE(Pump([&] { return g_SocketTable[server].server->clientCount == 1; }));
  // A complete reply of four words with the wrong contents, so the login fails on what was sent
  // and not on the time out.
  SendAll(peer, Word(1) + Word(2) + Word(16) + Word(0));
  ASSERT_TRUE(Pump([&] { return g_SocketTable[server].server->clientCount == 0; }));
  EXPECT_TRUE(DebugHas("ERROR: login failed\n"));
  // Keeps the network running a little longer, so that a late connect or disconnect event would be
  // seen.
  PumpFor(20);
  EXPECT_TRUE(events.empty());
}

TEST_F(NetworkFaults, ConnectsOnIdsThatNameNoSocketAreRefused) {
  const int32_t server = RawServer();
  const char* const connects[] = {"network_connect", "network_connect_raw",
                                  "network_connect_async", "network_connect_raw_async"};
  for (const char* name : connects) {
    // Three of the ids name no entry at all. The server's own id is in use but belongs to a
    // server, so checking only that a slot is taken would not be enough.
    for (double id : {-1.0, 1024.0, 500.0, double(server)}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(id));
      // Cleared for each call, so that the message read back must come from this one.
      errors.Clear();
      EXPECT_EQ(AsNumber(Call(name, {Number(id), String("127.0.0.1"), Number(1)})), -1);
      EXPECT_EQ(errors.Last(), "Illegal socket index");
    }
  }
  errors.Clear();
  // Leaving out the port is reported as a wrong argument count, not as a bad socket index.
  EXPECT_EQ(AsNumber(Call("network_connect", {Number(0), String("127.0.0.1")})), -1);
  EXPECT_EQ(errors.Last(), "Illegal argument count");
}

TEST_F(NetworkFaults, SendsOnMissingSlotsOrBuffersAreQuiet) {
  const int32_t socket = int32_t(AsNumber(Call("network_create_socket", {Number(0)})));
  const int32_t buffer = BufferOf("abc");
  // Unlike the connects above, a send to a missing slot returns -1 without raising a script error.
  // The buffer is valid in the first two calls and the socket in the third, so each call has one
  // thing wrong.
  EXPECT_EQ(AsNumber(Call("network_send_packet", {Number(1024), Number(buffer), Number(3)})), -1);
  EXPECT_EQ(AsNumber(Call("network_send_packet", {Number(700), Number(buffer), Number(3)})), -1);
  EXPECT_EQ(AsNumber(Call("network_send_packet", {Number(socket), Number(9999), Number(3)})), -1);
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(NetworkFaults, AConnectWhereNothingListensFailsAndCanBeRetried) {
  host::SocketHandle probe = host::SocketOpen(false);
  ASSERT_TRUE(host::SocketBindAny(probe, 0));
  // The port was free a moment ago and its probe is closed, so nothing listens there when the
  // connect is tried.
  const int32_t freePort = host::SocketLocalPort(probe);
  host::SocketClose(probe);
  Call("network_set_config", {Number(0), Number(500)});
  const int32_t socket = int32_t(AsNumber(Call("network_create_socket", {Number(0)})));
  EXPECT_EQ(AsNumber(Call("network_connect", {Number(socket), String("127.0.0.1"), Number(freePort)})), -1);
  // A failed connect gives up the system's socket but keeps the table entry. The script's id stays
  // valid, and the next connect on it succeeds.
  EXPECT_EQ(Network_SocketAt(socket)->os, host::kInvalidSocket);
  const int32_t server = RawServer();
  EXPECT_EQ(AsNumber(Call("network_connect_raw", {Number(socket), String("127.0.0.1"),
                                                  Number(ServerPort(server))})),
            0);
}

}  // namespace

namespace {

using network_test::NetworkTest;
using value_test::Number;
using value_test::String;

class NetworkConnectFaults : public NetworkTest {};

TEST_F(NetworkConnectFaults, AHandshakingConnectToARawServerTimesOutInStepOne) {
  Call("network_set_config", {Number(0), Number(150)});
  const int32_t server =
      int32_t(AsNumber(Call("network_create_server_raw", {Number(0), Number(0), Number(2)})));
  const int32_t socket = int32_t(AsNumber(Call("network_create_socket", {Number(0)})));
  // A raw server sends no greeting, so a connect that expects one waits in its first step until
  // the time out of 150 and then returns -1.
  EXPECT_EQ(AsNumber(Call("network_connect", {Number(socket), String("127.0.0.1"),
                                              Number(ServerPort(server))})),
            -1);
  EXPECT_TRUE(DebugHas("Handshake step 1 timed out"));
}

TEST_F(NetworkConnectFaults, AnAsynchronousConnectWhereNothingListensReportsFailureOnce) {
  host::SocketHandle probe = host::SocketOpen(false);
  ASSERT_TRUE(host::SocketBindAny(probe, 0));
  const int32_t freePort = host::SocketLocalPort(probe);
  host::SocketClose(probe);
  const int32_t socket = int32_t(AsNumber(Call("network_create_socket", {Number(0)})));
  // A connect that has started returns the socket's id and reports its result later as an event;
  // -1 means that it failed at once.
  const double started = AsNumber(
      Call("network_connect_raw_async", {Number(socket), String("127.0.0.1"), Number(freePort)}));
  if (started == -1) {
    // The system may refuse a loopback connect at once: then no event follows.
    PumpFor(30);
    EXPECT_FALSE(HasType(4));
  } else {
    EXPECT_EQ(started, socket);
    ASSERT_TRUE(Pump([&] { return HasType(4); }));
    // Pumping on after the first report would bring out a second one.
    PumpFor(30);
    ASSERT_EQ(OfType(4).size(), 1u);
    EXPECT_EQ(OfType(4)[0]->Number("succeeded"), 0);
    EXPECT_EQ(OfType(4)[0]->Number("port"), freePort);
  }
  // Whichever way the failure came, the system's socket must be gone.
  EXPECT_EQ(Network_SocketAt(socket)->os, host::kInvalidSocket);
}

}  // namespace
