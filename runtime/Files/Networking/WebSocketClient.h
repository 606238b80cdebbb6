// The client side of WebSocket sockets (kinds 6 and 7): the URL scripts pass, and the client a
// socket holds, polled by its socket under SocketMutex through six operations.
#pragma once
#include <cstdint>
#include <string>

struct WebSocketUrl {
  int32_t secure = 0;  // 0 "ws", 1 "wss"
  std::string host;
  uint16_t port = 0;
  std::string path;  // begins with "/"
  // False for a malformed URL; a text without a scheme takes `defaultSecure`.
  static bool Parse(const char* text, bool defaultSecure, WebSocketUrl* url);
};

class WebSocketClient {
 public:
  virtual ~WebSocketClient() = default;
  // 0 still connecting, 1 connected, 2 failed.
  virtual int32_t GetConnectionState() = 0;
  // The same codes after waiting at most `milliseconds` for the connect (no limit when negative).
  virtual int32_t WaitForConnection(int32_t milliseconds) = 0;
  // True when the message was queued (sent, or waiting to be sent).
  virtual bool Send(const uint8_t* bytes, int32_t count, bool text) = 0;
  // True with one complete message, its bytes valid until the next call.
  virtual bool Receive(const uint8_t** bytes, int32_t* count, bool* text) = 0;
  // True once the server has closed the connection.
  virtual bool IsClosed() = 0;
};

// A client over the runtime's own sockets (TLS for a secure URL) that starts connecting at once;
// a failure shows as state 2, never as a null client.
WebSocketClient* WebSocketClient_Create(int32_t socketId, const WebSocketUrl& url,
                                        const char* subProtocol);
