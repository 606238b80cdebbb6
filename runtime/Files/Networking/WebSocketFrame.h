// WebSocket frames (RFC 6455) as both ends of this layer read and write them, and the accept value
// of the opening handshake. Multi-byte lengths are big-endian.
#pragma once
#include <cstdint>
#include <string_view>

enum WebSocketOpcode : int32_t {
  kWsContinuation = 0,
  kWsText = 1,
  kWsBinary = 2,
  kWsClose = 8,
  kWsPing = 9,
  kWsPong = 10,
};

// The largest message either end assembles (one frame or the sum of its fragments); a bigger one
// closes the connection with status 1009.
constexpr int64_t kWebSocketMessageCap = 16 * 1024 * 1024;
constexpr int32_t kWsCloseTooBig = 1009;

extern const char kWebSocketGuid[];  // "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"

struct WebSocketFrameHeader {
  uint8_t first = 0;  // FIN, reserved bits and opcode
  int32_t opcode = 0;
  bool fin = false;
  bool masked = false;
  uint8_t key[4] = {};
  uint64_t length = 0;     // payload bytes
  int32_t headerSize = 0;  // bytes before the payload, the key included
};

// Reads the header at the start of `available` bytes; false while it is not complete.
bool WebSocket_ReadFrameHeader(const uint8_t* bytes, int64_t available, WebSocketFrameHeader* header);
// XORs the payload with the key, byte i with key[i % 4].
void WebSocket_Mask(uint8_t* payload, int64_t count, const uint8_t key[4]);

// 2 bytes up to 125 payload bytes, 4 up to 65,535, else 10; 4 more with a mask.
int32_t WebSocket_HeaderSize(int64_t payloadSize, bool mask);
// Writes a final frame of the opcode (header, key and payload; the key from the system's random
// generator) into `out`, which holds WebSocket_HeaderSize + n bytes.
void WebSocket_WriteFrame(uint8_t* out, int32_t opcode, const uint8_t* payload, int32_t n, bool mask);
// A final text or binary frame in `output`; when `*capacity` is too small it is set to the size
// needed and false is returned. On success `*capacity` is the frame's size.
bool WebSocket_BuildFrame(uint8_t* output, int32_t* capacity, const uint8_t* payload, int32_t n,
                          bool mask, bool text);

// The Sec-WebSocket-Accept value of a key: Base64 of the SHA-1 of key + GUID (28 characters).
void WebSocket_AcceptValue(const char* key, int32_t keyLength, char (&accept)[29]);

// The opening handshake's HTTP heads.
// The length of a head up to and with its empty line (lines end at CR LF or LF), or 0 while it
// has not ended.
int32_t Http_HeadLength(const uint8_t* bytes, int32_t length);
// The next "name: value" line of a head from `*at` (lines without a ":" are skipped); the value
// without its leading blanks. False at the end.
bool Http_NextHeader(std::string_view head, size_t* at, std::string_view* name,
                     std::string_view* value);
// Header names compare without letter case (RFC 7230).
bool Http_SameName(std::string_view a, std::string_view b);
