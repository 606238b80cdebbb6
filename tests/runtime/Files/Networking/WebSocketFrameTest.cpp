// The frame layer on its own: the RFC 6455 sample handshake key, the section 5.7 example frames,
// header sizes at the length boundaries and the URLs WebSocket sockets take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Networking/WebSocketClient.h"
#include "runtime/Files/Networking/WebSocketFrame.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(char(v));
  return s;
}

TEST(WebSocketFrame, TheSampleKeyGivesTheStandardsAcceptValue) {
  char accept[29];
  const char key[] = "dGhlIHNhbXBsZSBub25jZQ==";
  WebSocket_AcceptValue(key, 24, accept);
  EXPECT_STREQ(accept, "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

struct FrameCase {
  const char* name;
  std::string frame;
  int32_t opcode;
  bool fin;
  bool masked;
  uint64_t length;
  std::string payload;  // unmasked; empty when not checked
};

TEST(WebSocketFrame, TheStandardsExampleFramesRead) {
  const FrameCase cases[] = {
      {"unmasked text", Bytes({0x81, 0x05, 0x48, 0x65, 0x6c, 0x6c, 0x6f}), 1, true, false, 5, "Hello"},
      {"masked text",
       Bytes({0x81, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58}), 1, true, true, 5,
       "Hello"},
      {"first fragment", Bytes({0x01, 0x03, 0x48, 0x65, 0x6c}), 1, false, false, 3, "Hel"},
      {"last fragment", Bytes({0x80, 0x02, 0x6c, 0x6f}), 0, true, false, 2, "lo"},
      {"unmasked ping", Bytes({0x89, 0x05, 0x48, 0x65, 0x6c, 0x6c, 0x6f}), 9, true, false, 5, "Hello"},
      {"masked pong",
       Bytes({0x8a, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58}), 10, true, true, 5,
       "Hello"},
      {"256 bytes binary", Bytes({0x82, 0x7E, 0x01, 0x00}), 2, true, false, 256, ""},
      {"64 KiB binary", Bytes({0x82, 0x7F, 0, 0, 0, 0, 0, 1, 0, 0}), 2, true, false, 65536, ""},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    WebSocketFrameHeader header;
    std::string frame = c.frame;
    ASSERT_TRUE(WebSocket_ReadFrameHeader(reinterpret_cast<const uint8_t*>(frame.data()),
                                          int64_t(frame.size()), &header));
    EXPECT_EQ(header.opcode, c.opcode);
    EXPECT_EQ(header.fin, c.fin);
    EXPECT_EQ(header.masked, c.masked);
    EXPECT_EQ(header.length, c.length);
    if (c.payload.empty()) continue;
    uint8_t* payload = reinterpret_cast<uint8_t*>(frame.data()) + header.headerSize;
    if (header.masked) WebSocket_Mask(payload, int64_t(header.length), header.key);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(payload), size_t(header.length)), c.payload);
    // Any shorter prefix of the header is incomplete.
    for (int32_t cut = 0; cut < header.headerSize; ++cut) {
      EXPECT_FALSE(WebSocket_ReadFrameHeader(reinterpret_cast<const uint8_t*>(frame.data()), cut,
                                             &header));
    }
  }
}

TEST(WebSocketFrame, BuiltFramesMatchTheExamplesAndTheirHeaderSizes) {
  uint8_t out[16];
  int32_t capacity = sizeof out;
  ASSERT_TRUE(WebSocket_BuildFrame(out, &capacity, reinterpret_cast<const uint8_t*>("Hello"), 5,
                                   false, true));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size_t(capacity)),
            Bytes({0x81, 0x05, 0x48, 0x65, 0x6c, 0x6c, 0x6f}));

  const struct { int32_t n; int32_t header; int first; int second; } sizes[] = {
      {125, 2, 0x82, 125}, {126, 4, 0x82, 126}, {65535, 4, 0x82, 126}, {65536, 10, 0x82, 127}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.n);
    EXPECT_EQ(WebSocket_HeaderSize(s.n, false), s.header);
    EXPECT_EQ(WebSocket_HeaderSize(s.n, true), s.header + 4);
    std::vector<uint8_t> payload(size_t(s.n), 0x5A);
    int32_t small = 8;
    ASSERT_FALSE(WebSocket_BuildFrame(nullptr, &small, payload.data(), s.n, false, false));
    EXPECT_EQ(small, s.header + s.n);
    std::vector<uint8_t> frame(static_cast<size_t>(small), 0);
    ASSERT_TRUE(WebSocket_BuildFrame(frame.data(), &small, payload.data(), s.n, false, false));
    EXPECT_EQ(frame[0], s.first);
    EXPECT_EQ(frame[1], s.second);
    WebSocketFrameHeader header;
    ASSERT_TRUE(WebSocket_ReadFrameHeader(frame.data(), int64_t(frame.size()), &header));
    EXPECT_EQ(header.length, uint64_t(s.n));
    EXPECT_EQ(header.headerSize, s.header);
  }

  // A masked frame unmasks back to its payload.
  capacity = sizeof out;
  ASSERT_TRUE(WebSocket_BuildFrame(out, &capacity, reinterpret_cast<const uint8_t*>("Hello"), 5,
                                   true, false));
  WebSocketFrameHeader header;
  ASSERT_TRUE(WebSocket_ReadFrameHeader(out, capacity, &header));
  EXPECT_TRUE(header.masked);
  WebSocket_Mask(out + header.headerSize, 5, header.key);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out + header.headerSize), 5), "Hello");
}

struct UrlCase {
  const char* text;
  bool defaultSecure;
  bool valid;
  int32_t secure;
  const char* host;
  int32_t port;
  const char* path;
};

TEST(WebSocketUrl, ParsesSchemesHostsPortsAndPaths) {
  const UrlCase cases[] = {
      {"ws://example.org:8080/chat?room=1", false, true, 0, "example.org", 8080, "/chat?room=1"},
      {"wss://example.org", false, true, 1, "example.org", 443, "/"},
      {"ws://example.org", false, true, 0, "example.org", 80, "/"},
      {"example.org:81", true, true, 1, "example.org", 81, "/"},
      {"127.0.0.1:9000/x", false, true, 0, "127.0.0.1", 9000, "/x"},
      {"ws:///host/p", false, true, 0, "host", 80, "/p"},
      {"http://example.org", false, false, 0, "", 0, ""},
      {"://example.org", false, false, 0, "", 0, ""},
      {"ws://", false, false, 0, "", 0, ""},
      {"ws:///", false, false, 0, "", 0, ""},
      {"ws://:80/", false, false, 0, "", 0, ""},
      {"ws://host:/", false, false, 0, "", 0, ""},
      {"ws://host:65536/", false, false, 0, "", 0, ""},
      {"ws://host:70000", false, false, 0, "", 0, ""},
      {"ws://host:80x", false, false, 0, "", 0, ""},
      {"ws://host:65535", false, true, 0, "host", 65535, "/"},
      {"", false, false, 0, "", 0, ""},
  };
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.text);
    WebSocketUrl url;
    ASSERT_EQ(WebSocketUrl::Parse(c.text, c.defaultSecure, &url), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(url.secure, c.secure);
    EXPECT_EQ(url.host, c.host);
    EXPECT_EQ(url.port, c.port);
    EXPECT_EQ(url.path, c.path);
  }
}

}  // namespace
