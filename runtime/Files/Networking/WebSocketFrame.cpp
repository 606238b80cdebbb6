/*
 * Packs and unpacks WebSocket frames and scans the HTTP text that comes before them. The functions
 * keep no state between calls: a reader tries WebSocket_ReadFrameHeader on the bytes it holds,
 * tries again with more when that fails, and unmasks the payload in place. On the way out
 * WebSocket_HeaderSize gives the room to reserve, and WebSocket_WriteFrame must pick its length
 * form by the same limits, or the frame would not fit the buffer. The handshake helpers return
 * views into the caller's text, so that text must outlive them.
 */
#include "runtime/Files/Networking/WebSocketFrame.h"

#include <cstring>

#include "host/HostTls.h"
#include "runtime/Files/Base/Base64.h"
#include "runtime/Files/Buffer/Sha1.h"

const char kWebSocketGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

bool WebSocket_ReadFrameHeader(const uint8_t* bytes, int64_t available,
                               WebSocketFrameHeader* header) {
  if (available < 2) return false;
  header->first = bytes[0];
  header->opcode = bytes[0] & 0x0F;
  header->fin = (bytes[0] & 0x80) != 0;
  header->masked = (bytes[1] & 0x80) != 0;
  // Bytes 0x81 0x85 give fin, opcode 1, a mask and length 5, so the header takes 2 + 4 = 6 bytes.
  const uint8_t shortLength = bytes[1] & 0x7F;
  int32_t size = 2;
  if (shortLength == 126) {
    size = 4;
    if (available < size) return false;
    header->length = uint64_t(bytes[2]) << 8 | bytes[3];
  } else if (shortLength == 127) {
    size = 10;
    if (available < size) return false;
    header->length = 0;
    for (int32_t i = 2; i < 10; ++i) header->length = header->length << 8 | bytes[i];
  } else {
    header->length = shortLength;
  }
  if (header->masked) {
    if (available < size + 4) return false;
    std::memcpy(header->key, bytes + size, 4);
    size += 4;
  }
  header->headerSize = size;
  return true;
}

void WebSocket_Mask(uint8_t* payload, int64_t count, const uint8_t key[4]) {
  // XOR undoes itself, so the same call masks and unmasks; a second call on unmasked bytes garbles
  // them.
  for (int64_t i = 0; i < count; ++i) payload[i] ^= key[i & 3];
}

int32_t WebSocket_HeaderSize(int64_t payloadSize, bool mask) {
  const int32_t size = payloadSize <= 125 ? 2 : payloadSize <= 65535 ? 4 : 10;
  return mask ? size + 4 : size;
}

void WebSocket_WriteFrame(uint8_t* out, int32_t opcode, const uint8_t* payload, int32_t n,
                          bool mask) {
  out[0] = uint8_t(0x80 | (opcode & 0x0F));
  const uint8_t maskBit = mask ? 0x80 : 0;
  int32_t at = 2;
  if (n <= 125) {
    out[1] = uint8_t(maskBit | n);
  } else if (n <= 65535) {
    out[1] = maskBit | 126;
    out[2] = uint8_t(n >> 8);
    out[3] = uint8_t(n);
    at = 4;
  } else {
    out[1] = maskBit | 127;
    const uint64_t length = uint64_t(n);
    // Shifting puts the highest byte first whatever the host's byte order: 70,000 (0x11170) ends
    // in 01 11 70.
    for (int32_t i = 0; i < 8; ++i) out[2 + i] = uint8_t(length >> (56 - 8 * i));
    at = 10;
  }
  uint8_t key[4] = {};
  if (mask) {
    host::RandomBytes(key, 4);
    std::memcpy(out + at, key, 4);
    at += 4;
  }
  if (n > 0) std::memcpy(out + at, payload, size_t(n));
  // Masking runs on the copy in `out`, so the caller's payload stays unchanged.
  if (mask) WebSocket_Mask(out + at, n, key);
}

bool WebSocket_BuildFrame(uint8_t* output, int32_t* capacity, const uint8_t* payload, int32_t n,
                          bool mask, bool text) {
  const int32_t size = WebSocket_HeaderSize(n, mask) + n;
  // An unmasked payload of 200 bytes needs 4 + 200 = 204, so a capacity of 100 becomes 204 and
  // nothing is written.
  if (size > *capacity) {
    *capacity = size;
    return false;
  }
  WebSocket_WriteFrame(output, text ? kWsText : kWsBinary, payload, n, mask);
  *capacity = size;
  return true;
}

void WebSocket_AcceptValue(const char* key, int32_t keyLength, char (&accept)[29]) {
  Sha1Context sha;
  Sha1_Init(&sha);
  Sha1_Update(&sha, key, size_t(keyLength));
  // The - 1 keeps the terminating zero out of the hash.
  Sha1_Update(&sha, kWebSocketGuid, sizeof kWebSocketGuid - 1);
  Sha1_Final(&sha);
  uint8_t digest[20];
  for (int32_t i = 0; i < 5; ++i) {
    // The digest is the five 32-bit words, each with its highest byte first.
    for (int32_t b = 0; b < 4; ++b) digest[i * 4 + b] = uint8_t(sha.intermediate[i] >> (24 - 8 * b));
  }
  Base64_Encode(digest, 20, accept, sizeof accept);
}

int32_t Http_HeadLength(const uint8_t* bytes, int32_t length) {
  for (int32_t i = 0; i + 1 < length; ++i) {
    if (bytes[i] != '\n') continue;
    if (bytes[i + 1] == '\n') return i + 2;
    // In "GET\r\n\r\n" the LF at index 4 is followed by CR LF, which gives 4 + 3 = 7.
    if (bytes[i + 1] == '\r' && i + 2 < length && bytes[i + 2] == '\n') return i + 3;
  }
  return 0;
}

bool Http_NextHeader(std::string_view head, size_t* at, std::string_view* name,
                     std::string_view* value) {
  while (*at < head.size()) {
    size_t end = head.find_first_of("\r\n", *at);
    if (end == std::string_view::npos) end = head.size();
    const std::string_view line = head.substr(*at, end - *at);
    *at = end + (head.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    const size_t colon = line.find(':');
    // `*at` is already past this line, so skipping it still moves the scan forward.
    if (colon == std::string_view::npos) continue;
    *name = line.substr(0, colon);
    *value = line.substr(colon + 1);
    while (!value->empty() && (value->front() == ' ' || value->front() == '\t')) {
      value->remove_prefix(1);
    }
    return true;
  }
  return false;
}

bool Http_SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}
