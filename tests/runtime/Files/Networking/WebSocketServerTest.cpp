// A WebSocket server of this process answered by a plain TCP peer that writes its own upgrade
// request and frames: the accept value, messages from whole, masked, fragmented and split
// frames, ping answers, and the requests and frames that are refused.
#include "runtime/Files/Networking/NetworkTestSupport.h"
#include "runtime/Files/Networking/WebSocketFrame.h"

namespace {

using network_test::NetworkTest;
using value_test::Number;

const char kSampleRequest[] =
    "GET /chat HTTP/1.1\r\nHost: server.example.com\r\nupgrade: websocket\r\n"
    "connection: Upgrade\r\nsec-websocket-key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
    "Sec-WebSocket-Version: 13\r\n\r\n";

// A masked client frame of the opcode.
std::string ClientFrame(int32_t opcode, const std::string& payload, bool fin = true) {
  std::string frame(size_t(WebSocket_HeaderSize(int64_t(payload.size()), true) + payload.size()), 0);
  WebSocket_WriteFrame(reinterpret_cast<uint8_t*>(frame.data()), opcode,
                       reinterpret_cast<const uint8_t*>(payload.data()), int32_t(payload.size()),
                       true);
  if (!fin) frame[0] = char(frame[0] & 0x7F);
  return frame;
}

class WebSocketServer : public NetworkTest {
 protected:
  // A raw WebSocket server and a peer that has sent `request`.
  int32_t Start(const std::string& request, bool raw = true) {
    server = int32_t(AsNumber(Call(raw ? "network_create_server_raw" : "network_create_server",
                                   {Number(6), Number(0), Number(4)})));
    EXPECT_GE(server, 0);
    peer = Peer(ServerPort(server));
    host::SocketSetReceiveTimeout(peer, 2000);
    SendAll(peer, request);
    return server;
  }
  // What the server sent the peer so far (after pumping until some of it arrived).
  std::string Received(size_t atLeast) {
    std::string got;
    Pump([&] {
      const int32_t waiting = host::SocketBytesAvailable(peer);
      if (waiting > 0) {
        std::string part(size_t(waiting), 0);
        const int32_t n = host::SocketReceive(peer, part.data(), waiting);
        if (n > 0) got.append(part.data(), size_t(n));
      }
      return got.size() >= atLeast;
    });
    return got;
  }
  // Sends while the server reads, for more bytes than the socket buffers hold.
  void SendPumping(const std::string& bytes) {
    host::SocketSetNonBlocking(peer, true);
    size_t sent = 0;
    Pump([&] {
      while (sent < bytes.size()) {
        const int32_t n = host::SocketSend(peer, bytes.data() + sent,
                                           int32_t(std::min<size_t>(bytes.size() - sent, 65536)));
        if (n <= 0) break;
        sent += size_t(n);
      }
      return sent == bytes.size();
    }, 20000);
    host::SocketSetNonBlocking(peer, false);
    ASSERT_EQ(sent, bytes.size());
  }
  int32_t server = -1;
  host::SocketHandle peer = host::kInvalidSocket;
};

TEST_F(WebSocketServer, TheUpgradeAnswersWithTheAcceptValueAndFramesWithItAreRead) {
  // Lower-case header names are still the upgrade headers; a frame in the same packet is read.
  Start(std::string(kSampleRequest) + ClientFrame(1, "first"));
  const std::string response = Received(4);
  ASSERT_TRUE(Pump([&] { return HasType(3); }));
  EXPECT_EQ(response.rfind("HTTP/1.1 101 Switching Protocols\r\n", 0), 0u) << response;
  EXPECT_NE(response.find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n"),
            std::string::npos);
  ASSERT_EQ(OfType(1).size(), 1u);
  EXPECT_EQ(OfType(3)[0]->bytes, "first");
  EXPECT_EQ(OfType(3)[0]->Number("message_type"), 2);
  EXPECT_TRUE(DebugHas("WebSocket handshake completed, switching to WS protocol."));
}

TEST_F(WebSocketServer, MessagesFromWholeFragmentedAndSplitFramesArriveOnceEach) {
  Start(kSampleRequest);
  Received(4);
  ASSERT_TRUE(Pump([&] { return HasType(1); }));
  // The standard's masked "Hello".
  SendAll(peer, std::string("\x81\x85\x37\xfa\x21\x3d\x7f\x9f\x4d\x51\x58", 11));
  ASSERT_TRUE(Pump([&] { return HasType(3); }));
  EXPECT_EQ(OfType(3)[0]->bytes, "Hello");
  EXPECT_EQ(OfType(3)[0]->Number("message_type"), 2);

  // Three fragments: text not final, continuation not final, continuation final.
  SendAll(peer, ClientFrame(1, "Hel", false) + ClientFrame(0, "l", false) + ClientFrame(0, "o"));
  ASSERT_TRUE(Pump([&] { return HasType(3, 2); }));
  EXPECT_EQ(OfType(3)[1]->bytes, "Hello");

  // A 70,000-byte binary frame (64-bit length) split across two writes.
  const std::string big(70000, 'b');
  const std::string frame = ClientFrame(2, big);
  SendAll(peer, frame.substr(0, 30000));
  PumpFor(30);
  EXPECT_EQ(OfType(3).size(), 2u);
  SendAll(peer, frame.substr(30000));
  ASSERT_TRUE(Pump([&] { return HasType(3, 3); }));
  EXPECT_EQ(OfType(3)[2]->Number("size"), 70000);
  EXPECT_EQ(OfType(3)[2]->Number("message_type"), 1);
  EXPECT_EQ(OfType(3)[2]->bytes, big);

  // 125 and 126 bytes: the 7-bit and the 16-bit lengths.
  SendAll(peer, ClientFrame(1, std::string(125, 'x')) + ClientFrame(1, std::string(126, 'y')));
  ASSERT_TRUE(Pump([&] { return HasType(3, 5); }));
  EXPECT_EQ(OfType(3)[3]->Number("size"), 125);
  EXPECT_EQ(OfType(3)[4]->Number("size"), 126);
  EXPECT_EQ(OfType(3).size(), 5u);
}

TEST_F(WebSocketServer, APingIsAnsweredWithAPongCarryingItsPayload) {
  Start(kSampleRequest);
  const std::string response = Received(4);
  SendAll(peer, ClientFrame(9, "are you there"));
  const std::string pong = Received(2 + 13);
  ASSERT_GE(pong.size(), 2u);
  EXPECT_EQ(uint8_t(pong[0]), 0x8A);
  EXPECT_EQ(uint8_t(pong[1]), 13);
  EXPECT_EQ(pong.substr(2), "are you there");
  EXPECT_FALSE(HasType(3));
}

TEST_F(WebSocketServer, AMessageOverTheCapClosesWith1009AlsoWhenSummedOverFragments) {
  for (int32_t which = 0; which < 2; ++which) {
    SCOPED_TRACE(which);
    events.clear();
    Start(kSampleRequest);
    Received(4);
    ASSERT_TRUE(Pump([&] { return HasType(1); }));
    if (which == 0) {
      // One frame whose 64-bit length claims more than the cap (its payload never comes).
      SendAll(peer, std::string("\x82\xFF\x00\x00\x00\x00\x10\x00\x00\x00", 10) + "mask");
    } else {
      // A first fragment of half the cap and more, then the header of a second as long.
      const std::string half(size_t(kWebSocketMessageCap / 2 + 1), 'h');
      SendPumping(ClientFrame(2, half, false));
      SendAll(peer, ClientFrame(0, half).substr(0, 14));
    }
    const std::string closing = Received(4);
    ASSERT_GE(closing.size(), 4u);
    EXPECT_EQ(uint8_t(closing[0]), 0x88);
    EXPECT_EQ((uint8_t(closing[2]) << 8) | uint8_t(closing[3]), 1009);
    ASSERT_TRUE(Pump([&] { return HasType(2); }));
    EXPECT_FALSE(HasType(3));
    Call("network_destroy", {Number(server)});
  }
}

struct BadRequest {
  const char* request;
  const char* reason;
};

TEST_F(WebSocketServer, RequestsWithoutTheUpgradeHeadersFreeTheClientWithoutEvents) {
  const BadRequest cases[] = {
      {"POST / HTTP/1.1\r\n\r\n", "first packet isn't a HTTP request"},
      {"GET / HTTP/1.1\r\nConnection: Upgrade\r\nSec-WebSocket-Key: x\r\n\r\n", "'Upgrade' was not sent"},
      {"GET / HTTP/1.1\r\nUpgrade: websocket\r\nSec-WebSocket-Key: x\r\n\r\n", "'Connection' was not sent"},
      {"GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n", "'Sec-WebSocket-Key' was not sent"},
      {"GET / HTTP/1.1\r\nUpgrade: h2c\r\n\r\n", "'Upgrade' is not 'websocket'"},
      {"GET / HTTP/1.1\r\nConnection: close\r\n\r\n", "'Connection' does not contain 'Upgrade'"},
  };
  for (const BadRequest& c : cases) {
    SCOPED_TRACE(c.request);
    events.clear();
    debug.lines.clear();
    Start(c.request);
    ASSERT_TRUE(Pump([&] { return DebugHas("Disconnected"); }));
    EXPECT_TRUE(DebugHas(std::string("WS handshake failed (") + c.reason + ")."));
    EXPECT_TRUE(events.empty());
    int32_t used = 0;
    for (const SocketSlot& slot : g_SocketTable) used += slot.inUse ? 1 : 0;
    EXPECT_EQ(used, 1);  // only the server
    Call("network_destroy", {Number(server)});
  }
}

TEST_F(WebSocketServer, ARequestInPiecesIsAnsweredOnceItEnds) {
  const std::string request = kSampleRequest;
  Start(request.substr(0, 40));
  PumpFor(20);
  EXPECT_FALSE(HasType(1));
  SendAll(peer, request.substr(40));
  ASSERT_TRUE(Pump([&] { return HasType(1); }));
}

TEST_F(WebSocketServer, ANonRawServerGreetsInAFrameAndConfirmsTheHelloInOne) {
  Start(kSampleRequest, false);
  const std::string got = Received(4 + 19);
  const size_t head = got.find("\r\n\r\n");
  ASSERT_NE(head, std::string::npos);
  const std::string greeting = got.substr(head + 4);
  ASSERT_EQ(greeting.size(), 19u);
  EXPECT_EQ(uint8_t(greeting[0]), 0x82);
  EXPECT_EQ(greeting.substr(2), std::string("KW:Anvil-Connect", 17));
  EXPECT_FALSE(HasType(1));
  SendAll(peer, ClientFrame(2, network_test::Word(0xCAFEF00Du) + network_test::Word(0x5EED1E55u) +
                                   network_test::Word(16) + network_test::Word(0)));
  const std::string confirmation = Received(14);
  ASSERT_EQ(confirmation.size(), 14u);
  EXPECT_EQ(uint8_t(confirmation[0]), 0x82);
  ASSERT_TRUE(Pump([&] { return HasType(1); }));
}

}  // namespace
