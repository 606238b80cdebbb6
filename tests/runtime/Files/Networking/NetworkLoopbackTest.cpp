// Servers and clients of this process talking over loopback, read back as event-68 maps.
#include <sys/socket.h>

#include "runtime/Files/Networking/NetworkTestSupport.h"

namespace {

using network_test::Framed;
using network_test::NetworkTest;
using value_test::Number;
using value_test::String;

// Fixture for the loopback tests. Both ends live in this process and in the same socket table, so
// a connection takes two slots: the client's own and the one the server accepted. Kind 0 is TCP
// and kind 1 is UDP. Servers are made on port 0 and the chosen port is read back, so tests don't
// compete for a fixed one. Events are told apart by type: 1 connect, 2 disconnect, 3 data, 4
// asynchronous connect result.
class NetworkLoopback : public NetworkTest {
 protected:
  int32_t Server(bool raw, int32_t kind = 0, int32_t limit = 4) {
    const int32_t id = int32_t(AsNumber(Call(raw ? "network_create_server_raw" : "network_create_server",
                                             {Number(kind), Number(0), Number(limit)})));
    // EXPECT and not ASSERT, because the fatal macros return without a value and so cannot be used
    // in a function that returns one.
    EXPECT_GE(id, 0);
    return id;
  }
  int32_t Socket(int32_t kind = 0) {
    return int32_t(AsNumber(Call("network_create_socket", {Number(kind)})));
  }
};

TEST_F(NetworkLoopback, HandshakeBothWaysThenPacketsEachWayAndADisconnect) {
  const int32_t server = Server(false);
  const int32_t port = ServerPort(server);
  ASSERT_GT(port, 0);
  const int32_t client = Socket();
  EXPECT_EQ(AsNumber(Call("network_connect", {Number(client), String("127.0.0.1"), Number(port)})), 0);

  ASSERT_TRUE(Pump([&] { return HasType(1); }));
  const network_test::NetEvent& connected = *OfType(1)[0];
  EXPECT_EQ(connected.Number("id"), server);
  EXPECT_EQ(connected.Number("port"), port);
  EXPECT_EQ(connected.Text("ip"), "127.0.0.1");
  // The connect event's id is the server, while its "socket" is the new slot for this client.
  // Replies go to that slot, and later events refer to it.
  const int32_t accepted = int32_t(connected.Number("socket"));
  EXPECT_NE(accepted, client);
  EXPECT_TRUE(g_SocketTable[accepted].acceptedByServer);
  // The other port is the client's end of the connection, which the system chose when it
  // connected.
  EXPECT_EQ(connected.Number("other_port"), host::SocketLocalPort(Network_SocketAt(client)->os));

  const int32_t hello = BufferOf("hello");
  // The result counts the 12-byte header as well: 5 + 12 = 17 here, and 6 + 12 = 18 for the reply
  // below.
  EXPECT_EQ(AsNumber(Call("network_send_packet", {Number(client), Number(hello), Number(5)})), 17);
  ASSERT_TRUE(Pump([&] { return HasType(3); }));
  // Over TCP, data is reported under the id of the slot that received it, not of the server. The
  // size is that of the payload alone.
  EXPECT_EQ(OfType(3)[0]->Number("id"), accepted);
  EXPECT_EQ(OfType(3)[0]->Number("size"), 5);
  EXPECT_EQ(OfType(3)[0]->bytes, "hello");
  EXPECT_EQ(OfType(3)[0]->Number("port"), port);

  const int32_t reply = BufferOf("back!!");
  EXPECT_EQ(AsNumber(Call("network_send_packet", {Number(accepted), Number(reply), Number(6)})), 18);
  // The list still holds the first data event, so the wait is for two.
  ASSERT_TRUE(Pump([&] { return HasType(3, 2); }));
  EXPECT_EQ(OfType(3)[1]->Number("id"), client);
  EXPECT_EQ(OfType(3)[1]->bytes, "back!!");

  // Destroying the client closes its end; the server side notices this while pumping and only then
  // reports the disconnect and frees the slot.
  Call("network_destroy", {Number(client)});
  ASSERT_TRUE(Pump([&] { return HasType(2); }));
  EXPECT_EQ(OfType(2)[0]->Number("socket"), accepted);
  EXPECT_FALSE(g_SocketTable[accepted].inUse);
}

TEST_F(NetworkLoopback, AsynchronousConnectReportsOnceAfterTheHandshake) {
  const int32_t server = Server(false);
  const int32_t client = Socket();
  EXPECT_EQ(AsNumber(Call("network_connect_async",
                          {Number(client), String("localhost"), Number(ServerPort(server))})),
            client);
  // The flag is global, so the call must not leave it set for whatever connect comes next.
  EXPECT_FALSE(g_network_async_connect);
  // The two ends finish at different moments, so both the client's result and the server's connect
  // event are awaited.
  ASSERT_TRUE(Pump([&] { return HasType(4) && HasType(1); }));
  // Extra time in which a second report would show up.
  PumpFor(50);
  ASSERT_EQ(OfType(4).size(), 1u);
  EXPECT_EQ(OfType(4)[0]->Number("succeeded"), 1);
  EXPECT_EQ(OfType(4)[0]->Number("socket"), client);
}

TEST_F(NetworkLoopback, AClientLimitOfOneRefusesTheSecondWithBye) {
  const int32_t server = Server(false, 0, 1);
  const int32_t first = Socket();
  ASSERT_EQ(AsNumber(Call("network_connect", {Number(first), String("127.0.0.1"), Number(ServerPort(server))})), 0);
  ASSERT_TRUE(Pump([&] { return HasType(1); }));
  const int32_t second = Socket();
  // The second client connects raw. It waits for no handshake, so the connect succeeds at TCP
  // level, and the server's refusal reaches it as an ordinary data event with the bytes unchanged.
  ASSERT_EQ(AsNumber(Call("network_connect_raw", {Number(second), String("127.0.0.1"), Number(ServerPort(server))})), 0);
  ASSERT_TRUE(Pump([&] { return HasType(3); }));
  EXPECT_EQ(OfType(3)[0]->Number("id"), second);
  EXPECT_EQ(OfType(3)[0]->bytes, "KW:BYE");
  EXPECT_TRUE(DebugHas("Client Refused: 127.0.0.1"));
  // The refused client must not be counted, or the place would stay taken after the first one
  // leaves.
  EXPECT_EQ(g_SocketTable[server].server->clientCount, 1);

  // After the first goes, a new client is taken.
  Call("network_destroy", {Number(first)});
  // Waiting for the disconnect event matters: until the server has noticed the close, the only
  // place is still taken and the third client would be refused too.
  ASSERT_TRUE(Pump([&] { return HasType(2); }));
  const int32_t third = Socket();
  ASSERT_EQ(AsNumber(Call("network_connect", {Number(third), String("127.0.0.1"), Number(ServerPort(server))})), 0);
  // The first client's connect event is still in the list, so the third client's is the second of
  // its type.
  ASSERT_TRUE(Pump([&] { return HasType(1, 2); }));
}

TEST_F(NetworkLoopback, RawServerReportsOnAcceptAndDeliversBytesAsTheyCome) {
  const int32_t server = Server(true);
  const int32_t client = Socket();
  ASSERT_EQ(AsNumber(Call("network_connect_raw", {Number(client), String("127.0.0.1"), Number(ServerPort(server))})), 0);
  // A raw server has no greeting to wait for, so the connect event follows from the accept alone.
  ASSERT_TRUE(Pump([&] { return HasType(1); }));
  const int32_t bytes = BufferOf("plain");
  // A raw send adds no header, so the result is the 5 bytes of the text.
  EXPECT_EQ(AsNumber(Call("network_send_raw", {Number(client), Number(bytes), Number(5)})), 5);
  ASSERT_TRUE(Pump([&] { return HasType(3); }));
  EXPECT_EQ(OfType(3)[0]->bytes, "plain");
}

TEST_F(NetworkLoopback, APacketSplitAcrossReadsIsDeliveredOnceWhole) {
  const int32_t server = Server(true);
  host::SocketHandle peer = Peer(ServerPort(server));
  ASSERT_TRUE(Pump([&] { return HasType(1); }));
  const std::string packet = Framed("split across reads");
  // The packet is 12 + 18 = 30 bytes. The first 15 hold the whole header and 3 bytes of payload,
  // so the server knows the full size and has to keep what it has until the rest comes.
  SendAll(peer, packet.substr(0, 15));
  // Gives the first half time to be read on its own; sent back to back, both halves could arrive
  // in one read and the split would go untested.
  PumpFor(60);
  EXPECT_FALSE(HasType(3));
  SendAll(peer, packet.substr(15));
  ASSERT_TRUE(Pump([&] { return HasType(3); }));
  PumpFor(30);
  ASSERT_EQ(OfType(3).size(), 1u);
  EXPECT_EQ(OfType(3)[0]->bytes, "split across reads");
}

TEST_F(NetworkLoopback, TwoPacketsAndRawBytesInOneReadAreThreeEventsInOrder) {
  const int32_t server = Server(true);
  host::SocketHandle peer = Peer(ServerPort(server));
  ASSERT_TRUE(Pump([&] { return HasType(1); }));
  // In all 15 + 12 + 5 = 32 bytes. An empty payload is still a packet and gets its event. The last
  // 5 bytes are shorter than a header but don't begin like one, so they are delivered and not held
  // back.
  SendAll(peer, Framed("one") + Framed("") + "12345");
  ASSERT_TRUE(Pump([&] { return HasType(3, 3); }));
  EXPECT_EQ(OfType(3)[0]->bytes, "one");
  EXPECT_EQ(OfType(3)[1]->bytes, "");
  EXPECT_EQ(OfType(3)[2]->bytes, "12345");
}

TEST_F(NetworkLoopback, UdpServerReportsEachDatagramWithTheSender) {
  const int32_t server = Server(false, 1);
  const int32_t client = Socket(1);
  const int32_t bytes = BufferOf("datagram");
  // 8 bytes of payload and the 12-byte header make 20. The header is taken off on arrival, so the
  // event holds only the text.
  EXPECT_EQ(AsNumber(Call("network_send_udp", {Number(client), String("127.0.0.1"),
                                               Number(ServerPort(server)), Number(bytes), Number(8)})),
            20);
  // The raw form sends just the first 4 bytes of the buffer, "data", with no header.
  EXPECT_EQ(AsNumber(Call("network_send_udp_raw", {Number(client), String("127.0.0.1"),
                                                   Number(ServerPort(server)), Number(bytes), Number(4)})),
            4);
  ASSERT_TRUE(Pump([&] { return HasType(3, 2); }));
  // Read after the sends, since an unbound UDP socket gets its port from the system when it first
  // sends.
  const int32_t clientPort = host::SocketLocalPort(Network_SocketAt(client)->os);
  // UDP has no accepted slot: the event carries the server's own id, and its port is the sender's,
  // where a TCP data event gives the server's port.
  EXPECT_EQ(OfType(3)[0]->Number("id"), server);
  EXPECT_EQ(OfType(3)[0]->Text("ip"), "127.0.0.1");
  EXPECT_EQ(OfType(3)[0]->Number("port"), clientPort);
  EXPECT_EQ(OfType(3)[0]->bytes, "datagram");
  EXPECT_EQ(OfType(3)[1]->bytes, "data");
}

TEST_F(NetworkLoopback, DestroyingAServerReleasesItsClientsWithoutEvents) {
  const int32_t server = Server(true);
  const int32_t client = Socket();
  ASSERT_EQ(AsNumber(Call("network_connect_raw", {Number(client), String("127.0.0.1"), Number(ServerPort(server))})), 0);
  ASSERT_TRUE(Pump([&] { return HasType(1); }));
  const int32_t accepted = int32_t(OfType(1)[0]->Number("socket"));
  // The accepted slot belongs to the server and goes with it. Since the script ended the
  // connection itself, no disconnect is reported for it.
  Call("network_destroy", {Number(server)});
  EXPECT_FALSE(g_SocketTable[server].inUse);
  EXPECT_FALSE(g_SocketTable[accepted].inUse);
  PumpFor(30);
  EXPECT_FALSE(HasType(2));
}

// A client closes gracefully: what it sent just before it was destroyed still arrives.
TEST_F(NetworkLoopback, BytesSentJustBeforeADestroyStillArrive) {
  const int32_t server = Server(true);
  const int32_t client = Socket();
  ASSERT_EQ(AsNumber(Call("network_connect_raw", {Number(client), String("127.0.0.1"), Number(ServerPort(server))})), 0);
  ASSERT_TRUE(Pump([&] { return HasType(1); }));
  // Starts with both fields at 1, so that a 0 can only have come from getsockopt.
  linger l{1, 1};
  socklen_t length = sizeof l;
  ASSERT_EQ(getsockopt(Network_SocketAt(client)->os, SOL_SOCKET, SO_LINGER, &l, &length), 0);
  EXPECT_EQ(l.l_onoff, 0);  // no abortive close unless a script asks for one
  const std::string payload(3000, 'q');
  const int32_t bytes = BufferOf(payload);
  EXPECT_EQ(AsNumber(Call("network_send_packet", {Number(client), Number(bytes), Number(3000)})), 3012);
  Call("network_destroy", {Number(client)});
  // The stream delivers its bytes ahead of the close, so once the disconnect is reported the whole
  // packet of 3000 + 12 bytes must already have arrived, as exactly one data event.
  ASSERT_TRUE(Pump([&] { return HasType(2); }));
  ASSERT_EQ(OfType(3).size(), 1u);
  EXPECT_EQ(OfType(3)[0]->bytes, payload);
}

}  // namespace
