// This runtime's WebSocket sockets connected to its own WebSocket server over loopback: messages
// both ways, the server closing, and what a send after the close gets.
#include "runtime/Files/Networking/NetworkTestSupport.h"

namespace {

using network_test::NetworkTest;
using value_test::Number;
using value_test::String;

// Runs WebSocket clients and, in most tests, the server too inside one process, so both ends
// advance only when the test pumps network steps. A test creates its ends, connects, pumps until
// the expected event arrives, then checks the events by type: 1 for an accepted client, 3 for
// data, 4 for the result of an asynchronous connect. Events pile up for the whole test, so counts
// and indexes continue from earlier steps. The last test replaces the server with a bare listener
// to read the upgrade request itself.
class WebSocketClientServer : public NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    // Set after the base SetUp; the base TearDown restores the usual value.
    g_network_connect_timeout = 5000;
  }
  // Port 0 lets the system choose a free port, which ServerPort reads back from the table.
  int32_t Server(bool raw) {
    const int32_t id = int32_t(AsNumber(Call(raw ? "network_create_server_raw" : "network_create_server",
                                             {Number(6), Number(0), Number(4)})));
    // EXPECT rather than ASSERT, since ASSERT needs a function that returns void.
    EXPECT_GE(id, 0);
    return id;
  }
  int32_t Client() { return int32_t(AsNumber(Call("network_create_socket", {Number(6)}))); }
  // A negative `options` leaves the fourth argument out, as network_send_packet calls do here. The
  // size comes from the string's length, so zero bytes inside the payload count.
  double Send(const char* builtin, int32_t socket, const std::string& bytes, int32_t options = -1) {
    const int32_t buffer = BufferOf(bytes);
    const double size = double(bytes.size());
    if (options < 0) return AsNumber(Call(builtin, {Number(socket), Number(buffer), Number(size)}));
    return AsNumber(Call(builtin, {Number(socket), Number(buffer), Number(size), Number(options)}));
  }
};

TEST_F(WebSocketClientServer, TextAndBinaryMessagesTravelBothWaysAfterTheHandshake) {
  const int32_t server = Server(false);
  const int32_t client = Client();
  const std::string url = "ws://127.0.0.1:" + std::to_string(ServerPort(server)) + "/game?x=1";
  // The port is already in the URL, so the port argument is 0.
  ASSERT_EQ(AsNumber(Call("network_connect", {Number(client), String(url.c_str()), Number(0)})), 0);
  ASSERT_TRUE(Pump([&] { return HasType(1); }));
  // The accept event names the new server-side socket under "socket", while data events name the
  // receiving socket under "id".
  const int32_t accepted = int32_t(OfType(1)[0]->Number("socket"));
  EXPECT_TRUE(DebugHas("Socket(1): WebSocket connection established"));
  EXPECT_TRUE(DebugHas("Socket(1): Handshake completed."));

  // A packet from the client: the header travels inside one binary message.
  EXPECT_EQ(Send("network_send_packet", client, "to server"), 9);
  ASSERT_TRUE(Pump([&] { return HasType(3); }));
  EXPECT_EQ(OfType(3)[0]->Number("id"), accepted);
  EXPECT_EQ(OfType(3)[0]->bytes, "to server");
  // Message types use the same numbers as the send options: 1 is binary and 2 is text.
  EXPECT_EQ(OfType(3)[0]->Number("message_type"), 1);

  // Raw text and binary messages from the server; a packet back.
  EXPECT_EQ(Send("network_send_raw", accepted, "plain text", 2), 10);
  // The explicit length keeps the final zero byte, which a plain literal would lose.
  EXPECT_EQ(Send("network_send_raw", accepted, std::string("\x01\x02\x00", 3), 1), 3);
  EXPECT_EQ(Send("network_send_packet", accepted, "packet back"), 11);
  // One data event came before and three messages were just sent, so four are awaited and the new
  // ones sit at indexes 1 to 3.
  ASSERT_TRUE(Pump([&] { return HasType(3, 4); }));
  EXPECT_EQ(OfType(3)[1]->Number("id"), client);
  EXPECT_EQ(OfType(3)[1]->bytes, "plain text");
  EXPECT_EQ(OfType(3)[1]->Number("message_type"), 2);
  EXPECT_EQ(OfType(3)[2]->bytes, std::string("\x01\x02\x00", 3));
  EXPECT_EQ(OfType(3)[2]->Number("message_type"), 1);
  EXPECT_EQ(OfType(3)[3]->bytes, "packet back");

  // A text message from the client and a large binary one.
  EXPECT_EQ(Send("network_send_raw", client, "hi there", 2), 8);
  // Larger than the 65,535 bytes that a 16-bit WebSocket frame length can state.
  const std::string big(100000, 'q');
  EXPECT_EQ(Send("network_send_raw", client, big, 1), 100000);
  ASSERT_TRUE(Pump([&] { return HasType(3, 6); }));
  EXPECT_EQ(OfType(3)[4]->bytes, "hi there");
  EXPECT_EQ(OfType(3)[4]->Number("message_type"), 2);
  EXPECT_EQ(OfType(3)[5]->bytes, big);

  // 10,000 bytes to the client arrive over several reads and are handed over once, whole.
  const std::string reply(10000, 'r');
  EXPECT_EQ(Send("network_send_raw", accepted, reply, 1), 10000);
  ASSERT_TRUE(Pump([&] { return HasType(3, 7); }));
  EXPECT_EQ(OfType(3)[6]->Number("id"), client);
  EXPECT_EQ(OfType(3)[6]->bytes, reply);
  // The extra pumping gives a duplicate or a leftover piece time to show up before the count is
  // checked: 1 + 3 + 2 + 1 = 7.
  PumpFor(20);
  EXPECT_EQ(OfType(3).size(), 7u);
}

TEST_F(WebSocketClientServer, AfterTheServerClosesASendFailsWithItsLine) {
  const int32_t server = Server(true);
  const int32_t client = Client();
  ASSERT_EQ(AsNumber(Call("network_connect_raw",
                          {Number(client), String("127.0.0.1"), Number(ServerPort(server))})),
            0);
  ASSERT_TRUE(Pump([&] { return HasType(1); }));
  const int32_t accepted = int32_t(OfType(1)[0]->Number("socket"));
  // Destroys only the accepted connection; the listening server stays.
  Call("network_destroy", {Number(accepted)});
  // The client has to notice the close during a network step first; a send before that would not
  // test the closed state.
  ASSERT_TRUE(Pump([&] { return DebugHas("Socket(1) - Lost connection to 127.0.0.1"); }));
  EXPECT_EQ(Send("network_send_raw", client, "too late"), -1);
  EXPECT_TRUE(DebugHas("Attempted to send packet on closed WebSocket"));
}

TEST_F(WebSocketClientServer, AsynchronousConnectsReportOnceAndFailuresReportZero) {
  const int32_t server = Server(false);
  const int32_t client = Client();
  const std::string url = "127.0.0.1:" + std::to_string(ServerPort(server));
  // The asynchronous form returns the socket's id, not 0, and the outcome arrives later as a type
  // 4 event.
  EXPECT_EQ(AsNumber(Call("network_connect_async", {Number(client), String(url.c_str()), Number(0)})),
            client);
  // The two ends report separately, type 4 for the client and type 1 for the server, so both are
  // awaited.
  ASSERT_TRUE(Pump([&] { return HasType(4) && HasType(1); }));
  EXPECT_EQ(OfType(4)[0]->Number("succeeded"), 1);

  // Nothing listens on the port a destroyed server had.
  const int32_t port = ServerPort(server);
  Call("network_destroy", {Number(server)});
  const int32_t second = Client();
  EXPECT_EQ(AsNumber(Call("network_connect_async", {Number(second), String("127.0.0.1"), Number(port)})),
            second);
  ASSERT_TRUE(Pump([&] { return HasType(4, 2); }));
  EXPECT_EQ(OfType(4)[1]->Number("succeeded"), 0);
  // The second type 4 event belongs to the second socket, so the first connect was reported only
  // once.
  EXPECT_EQ(OfType(4)[1]->Number("socket"), second);
  // The extra colon after the port makes the URL unparseable, so the call itself returns -1.
  EXPECT_EQ(AsNumber(Call("network_connect", {Number(second), String("ws://127.0.0.1:1:"), Number(0)})), -1);
  EXPECT_TRUE(DebugHas("Unable to parse WebSocket URL 'ws://127.0.0.1:1:'"));
}

TEST_F(WebSocketClientServer, TheUpgradeRequestCarriesTheSubProtocolAndRefusesBrokenLines) {
  host::SocketHandle listener = host::SocketOpen(false);
  // Registered before the first ASSERT, so TearDown closes the listener even if the test stops
  // early.
  peers.push_back(listener);
  ASSERT_TRUE(host::SocketBindAny(listener, 0));
  ASSERT_TRUE(host::SocketListen(listener, 2));
  // The accept runs inside the pump's condition; a blocking one would halt the thread that also
  // has to step the client.
  host::SocketSetNonBlocking(listener, true);
  const std::string url = "ws://127.0.0.1:" + std::to_string(host::SocketLocalPort(listener)) + "/p?q=1";

  const int32_t client = Client();
  // Set before connecting, because the sub-protocol goes into the upgrade request.
  Call("network_set_config", {Number(5), Number(client), String("chat")});
  ASSERT_EQ(AsNumber(Call("network_connect_raw_async", {Number(client), String(url.c_str()), Number(0)})),
            client);
  host::SocketHandle server = host::kInvalidSocket;
  std::string request;
  // Called after each step: it accepts once, then gathers the request over as many reads as it
  // takes, until the blank line that ends the headers.
  ASSERT_TRUE(Pump([&] {
    uint32_t address = 0;
    int32_t port = 0;
    if (server == host::kInvalidSocket) server = host::SocketAccept(listener, &address, &port);
    if (server == host::kInvalidSocket) return false;
    char bytes[2048];
    host::SocketSetNonBlocking(server, true);
    const int32_t n = host::SocketReceive(server, bytes, sizeof bytes);
    if (n > 0) request.append(bytes, size_t(n));
    return request.find("\r\n\r\n") != std::string::npos;
  }));
  peers.push_back(server);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test;
  // path and query must arrive unchanged.
  EXPECT_EQ(request.rfind("GET /p?q=1 HTTP/1.1\r\n", 0), 0u) << request;
  EXPECT_NE(request.find("\r\nSec-WebSocket-Protocol: chat\r\n"), std::string::npos);
  EXPECT_NE(request.find("\r\nSec-WebSocket-Version: 13\r\n"), std::string::npos);
  EXPECT_NE(request.find("\r\nSec-WebSocket-Key: "), std::string::npos);

  // A sub-protocol that would end the header line is never sent: the connect fails.
  const int32_t second = Client();
  Call("network_set_config", {Number(5), Number(second), String("chat\r\nX-Other: 1")});
  Call("network_connect_raw_async", {Number(second), String(url.c_str()), Number(0)});
  // The listener never answers the first client's upgrade, so the only connect result here is the
  // second socket's.
  ASSERT_TRUE(Pump([&] { return HasType(4); }));
  EXPECT_EQ(OfType(4)[0]->Number("socket"), second);
  EXPECT_EQ(OfType(4)[0]->Number("succeeded"), 0);
  // The listener is not in the socket table, so the clients take slots 0 and 1, and the second is
  // Socket(1).
  EXPECT_TRUE(DebugHas("Socket(1): Error add request headers"));
}

}  // namespace
