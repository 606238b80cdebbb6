// Fuzz target of the stream readers a peer's bytes go through: the packet framing that cuts a
// TCP stream back into packets (as the stream brings it, in blocks whose size the first byte
// picks, and one empty block after each), a WebSocket client's messages (one packet each), and
// the WebSocket frame reader of a server's connection. What they deliver becomes network events,
// which are delivered (to no handler) and freed. Seeds: framed packets, debugger packets and
// WebSocket frames (fuzz_seeds packet_framing).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/Networking/NetworkFraming.h"
#include "runtime/Files/Networking/NetworkSocket.h"
#include "runtime/Files/Networking/WebSocketFrame.h"
#include "tests/fuzz/FuzzTarget.h"

KV_FUZZ_TARGET(packet_framing) {
  if (size < 1 || size > 1 << 20) return 0;
  const size_t step = size_t(data[0]) + 1;
  const uint8_t* bytes = data + 1;
  const size_t length = size - 1;
  // Each block in a block of its own size, so a read past a block is caught.
  auto* block = static_cast<uint8_t*>(std::malloc(std::max<size_t>(length, 1)));
  {
    kvSocket stream(eSocketType_tcp);
    for (size_t at = 0; at < length && !stream.dropStream; at += step) {
      const size_t n = std::min(step, length - at);
      std::memcpy(block, bytes + at, n);
      UnpackKWS(&stream, nullptr, block, int32_t(n), -1);
      UnpackKWS(&stream, nullptr, nullptr, 0, -1);
    }
    kvSocket client(eSocketType_ws);
    if (length) std::memcpy(block, bytes, length);
    UnpackKWS(&client, nullptr, block, int32_t(length), 1, true);
    UnpackKWS(&client, nullptr, nullptr, 0, 1, true);
    WebSocketFrameHeader header;
    WebSocket_ReadFrameHeader(block, int64_t(length), &header);
    kvSocket connection(eSocketType_ws);
    for (size_t at = 0; at < length && !connection.dropStream; at += step) {
      const size_t n = std::min(step, length - at);
      std::memcpy(block, bytes + at, n);
      connection.ProcessWebSocketBytes(nullptr, block, int32_t(n));
    }
  }
  std::free(block);
  AsyncEvent_Deliver([](int32_t, void*) {}, nullptr);
  return 0;
}
