// The server side of WebSocket connections: the HTTP upgrade of an accepted client, then the
// frames of its messages, each split into packets like a stream block.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "runtime/Files/Networking/NetworkFraming.h"
#include "runtime/Files/Networking/NetworkServer.h"
#include "runtime/Files/Networking/NetworkSocket.h"
#include "runtime/Files/Networking/NetworkTable.h"
#include "runtime/Files/Networking/WebSocketFrame.h"

namespace {

constexpr char kUpgradeResponse[] =
    "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Accept: ";
// A request that has not ended within this many bytes is refused.
constexpr int32_t kMaxUpgradeRequest = 16384;

void LogRequestBytes(const uint8_t* bytes, int32_t length) {
  Network_Log("Request data:");
  for (int32_t i = 0; i < length; ++i) {
    // The byte is promoted to int, which suits both formats.
    Network_Log(bytes[i] >= 0x20 && bytes[i] <= 0x7F ? " %c" : " %02x", bytes[i]);
  }
  Network_Log("\n");
}

// The reason the request fails, or null with the key found.
const char* CheckRequest(std::string_view request, std::string_view* key) {
  bool upgrade = false, connection = false, haveKey = false;
  size_t at = 0;
  std::string_view name, value;
  while (Http_NextHeader(request, &at, &name, &value)) {
    if (Http_SameName(name, "Upgrade")) {
      if (value.substr(0, 9) != "websocket") return "'Upgrade' is not 'websocket'";
      upgrade = true;
    } else if (Http_SameName(name, "Connection")) {
      if (value.find("Upgrade") == std::string_view::npos) {
        return "'Connection' does not contain 'Upgrade'";
      }
      connection = true;
    } else if (Http_SameName(name, "Sec-WebSocket-Key")) {
      *key = value;
      haveKey = true;
    }
  }
  if (!haveKey) return "'Sec-WebSocket-Key' was not sent";
  if (!connection) return "'Connection' was not sent";
  if (!upgrade) return "'Upgrade' was not sent";
  return nullptr;
}

}  // namespace

// Runs again from the start of the request whenever more of it arrives, so `bytes` must begin at
// "GET" each time. A refusal only sets dropStream and sends no answer.
void kvServer::UpgradeWebSocket(kvSocket* client, const uint8_t* bytes, int32_t length) {
  if (length < 4 || std::memcmp(bytes, "GET", 3) != 0) {
    Network_Log("Socket(%d): WS handshake failed (%s).\n", client->id,
                "first packet isn't a HTTP request");
    LogRequestBytes(bytes, length);
    client->dropStream = true;
    return;
  }
  const int32_t requestLength = Http_HeadLength(bytes, length);
  // The limit applies only to a request without its empty line: 16,383 such bytes are kept, 16,384
  // are refused.
  if (requestLength == 0 && length < kMaxUpgradeRequest) {
    client->pendingFrame.Store(bytes, length);  // the rest of the request is still to come
    return;
  }
  std::string_view key;
  const char* reason =
      requestLength == 0
          ? "request is too long"
          : CheckRequest({reinterpret_cast<const char*>(bytes), size_t(requestLength)}, &key);
  if (reason) {
    Network_Log("Socket(%d): WS handshake failed (%s).\n", client->id, reason);
    client->dropStream = true;
    return;
  }
  char accept[29];
  WebSocket_AcceptValue(key.data(), int32_t(key.size()), accept);
  // The 32 extra bytes are the 28 characters of the accept value and the two closing CR LF pairs;
  // the terminating zero is already counted in sizeof kUpgradeResponse.
  char response[sizeof kUpgradeResponse + 32];
  const int32_t size = std::snprintf(response, sizeof response, "%s%s\r\n\r\n", kUpgradeResponse, accept);
  client->Send(response, size);
  Network_Log("Socket(%d): WebSocket handshake completed, switching to WS protocol.\n", client->id);
  // The greeting is a WebSocket frame, so it has to follow the HTTP response. A raw server has no
  // hello to wait for and reports the connection at once.
  if (!raw) {
    client->state = kSocketAwaitingHello;
    client->SendFrame(kWsBinary, reinterpret_cast<const uint8_t*>(kGreeting), kGreetingSize);
  } else {
    client->state = kSocketConnected;
    Network_PostConnectEvent(1, id, client->id, client->port, client->otherPort, client->ip);
  }
  // Frames that came with the request are the client's first messages.
  if (requestLength < length) {
    client->ProcessWebSocketBytes(this, bytes + requestLength, length - requestLength);
  }
}

// Server frames go out unmasked, as RFC 6455 requires. A partial send counts as failure. The frame
// is built in the socket's shared `frameOut`, so each call overwrites the one before.
bool kvSocket::SendFrame(int32_t opcode, const uint8_t* payload, int32_t n) {
  const int32_t size = WebSocket_HeaderSize(n, false) + n;
  frameOut.Reserve(size);
  WebSocket_WriteFrame(frameOut.data, opcode, payload, n, false);
  return Send(frameOut.data, size) == size;
}

void kvSocket::CloseWebSocket(int32_t status) {
  // The status goes high byte first: 1009 (0x03F1) becomes 03 F1.
  const uint8_t code[2] = {uint8_t(status >> 8), uint8_t(status)};
  SendFrame(kWsClose, code, 2);
  dropStream = true;
  messageLength = 0;
}

// Returns true with one complete message and leaves `position` after its last frame, so the caller
// loops until false. Control frames are dealt with on the way. `*out` points into the input for an
// unfragmented message and into `message` for a fragmented one, so it must be used before either
// buffer changes. The input is unmasked in place and must be writable.
bool kvSocket::ReadWebSocketFrames(uint8_t*& position, uint8_t* end, const uint8_t** out,
                                   int32_t* outLength, bool* isText) {
  while (position < end && !dropStream) {
    const int64_t available = end - position;
    WebSocketFrameHeader frame;
    if (!WebSocket_ReadFrameHeader(position, available, &frame)) break;
    const bool data = frame.opcode <= kWsBinary;
    // Lengths come from the peer: no frame, and no message summed over its fragments, may pass
    // the cap.
    const int64_t assembled = frame.opcode == kWsContinuation ? messageLength : 0;
    // Subtracting from the cap cannot overflow, whereas adding to a 64-bit length from the peer
    // could. With 16,000,000 bytes assembled, a continuation may bring 777,216 more. The test
    // comes before the wait for the payload, so an oversized frame is never buffered, and the cast
    // to int32_t below loses nothing.
    if (frame.length > uint64_t(kWebSocketMessageCap - assembled)) {
      Network_Log("Socket(%d): WebSocket message over %lld bytes, closing\n", id,
                  static_cast<long long>(kWebSocketMessageCap));
      CloseWebSocket(kWsCloseTooBig);
      position = end;
      return false;
    }
    if (frame.opcode == kWsClose) {
      const int64_t payloadBytes = available - frame.headerSize;
      // A close frame is handled before its payload is known to be complete, so both the declared
      // length and the bytes at hand must cover the 2-byte code. Bytes 03 E8 give 1000.
      if (frame.length >= 2 && payloadBytes >= 2) {
        uint8_t* p = position + frame.headerSize;
        if (frame.masked) WebSocket_Mask(p, 2, frame.key);
        Network_Log("Socket(%d): Connection closed, error code %d.\n", id, p[0] << 8 | p[1]);
      } else {
        Network_Log("Socket(%d): Connection closed, no error.\n", id);
      }
      position = end;
      return false;
    }
    if (!data && frame.opcode != kWsPing && frame.opcode != kWsPong) {
      Network_Log("Socket(%d): Unknown WebSocket opcode %d (header is 0x%x, length is %d)\n", id,
                  frame.opcode, frame.first, int32_t(available));
      position = end;
      return false;
    }
    // `position` still points at the header here, so the whole frame is kept for the next read.
    // Unmasking must wait until after this test, or the kept bytes would be unmasked twice.
    if (uint64_t(available - frame.headerSize) < frame.length) break;
    uint8_t* payload = position + frame.headerSize;
    const int32_t n = int32_t(frame.length);
    if (frame.masked) WebSocket_Mask(payload, n, frame.key);
    position += frame.headerSize + n;
    if (frame.opcode == kWsPing) {
      // A ping may arrive between the fragments of a message; the pong leaves `messageLength` and
      // `messageIsText` alone.
      SendFrame(kWsPong, payload, n);
      continue;
    }
    if (frame.opcode == kWsPong) continue;
    // A continuation carries no type of its own and keeps that of the first fragment.
    if (frame.opcode != kWsContinuation) messageIsText = frame.opcode == kWsText;
    if (frame.fin && frame.opcode != kWsContinuation) {
      *out = payload;
      *outLength = n;
      *isText = messageIsText;
      messageLength = 0;
      return true;
    }
    // A new first fragment starts again at 0; after 5 bytes, a continuation of 3 lands at 5 and
    // makes the length 8.
    const int32_t at = frame.opcode == kWsContinuation ? messageLength : 0;
    message.Reserve(at + n);
    if (n > 0) std::memcpy(message.data + at, payload, size_t(n));
    messageLength = at + n;
    if (frame.fin) {
      *out = message.data;
      *outLength = messageLength;
      *isText = messageIsText;
      // Only the length is reset; the bytes `*out` points to remain until the next fragment is
      // stored.
      messageLength = 0;
      return true;
    }
  }
  // The bytes end inside a frame: kept for the next read.
  if (position < end && !dropStream) pendingFrame.Store(position, int32_t(end - position));
  position = end;
  return false;
}

void kvSocket::ProcessWebSocketBytes(kvServer* server, const uint8_t* bytes, int32_t length) {
  const int32_t held = pendingFrame.length;
  // Joined in a buffer apart from `pendingFrame`, because the reader stores an unfinished tail
  // there while `position` still points into this one. With 3 bytes held and 10 new, it parses 13.
  frameJoin.Reserve(held + length);
  if (held > 0) std::memcpy(frameJoin.data, pendingFrame.data, size_t(held));
  if (length > 0) std::memcpy(frameJoin.data + held, bytes, size_t(length));
  // Cleared once copied, or the held bytes would be put in front of the next read as well.
  pendingFrame.length = 0;
  uint8_t* position = frameJoin.data;
  uint8_t* end = frameJoin.data + held + length;
  const uint8_t* text = nullptr;
  int32_t size = 0;
  bool isText = false;
  while (ReadWebSocketFrames(position, end, &text, &size, &isText)) {
    UnpackKWS(this, server, text, size, isText ? 2 : 1);
    // Once the socket is to be dropped, the messages left in the buffer are not delivered.
    if (dropStream) return;
  }
}
