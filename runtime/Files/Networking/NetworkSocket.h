// The socket behind every slot of the socket table, every server's listening socket and every
// client a server accepts: one OS socket (TCP or UDP), its connect and handshake progress, a
// growing receive buffer and the packet splitter's pending bytes. Every operation is called with
// SocketMutex held.
#pragma once
#include <cstdint>

#include "host/HostSocket.h"

class kvServer;
class WebSocketClient;
struct WebSocketUrl;

// The socket kinds scripts name. Streams are 0, 3, 6 and 7; datagrams 1, 4 and 5.
enum SocketKind : int32_t {
  eSocketType_tcp = 0,
  eSocketType_udp = 1,
  eSocketType_bluetooth = 2,
  eSocketType_ws = 6,
  eSocketType_wss = 7,
};
inline bool SocketKind_IsStream(int32_t kind) {
  return kind == 0 || kind == 3 || kind == 6 || kind == 7;
}
inline bool SocketKind_IsDatagram(int32_t kind) { return kind == 1 || kind == 4 || kind == 5; }

enum SocketState : int32_t {
  kSocketNew = 0,
  kSocketAwaitingHello = 1,  // accepted by a server, greeting sent
  kSocketConnected = 2,
  kSocketClosed = 3,
  kSocketAwaitingUpgrade = 4,
};

// The head of a packet whose rest has not arrived yet.
struct PendingBytes {
  uint8_t* data = nullptr;
  int32_t length = 0;
  int32_t capacity = 0;
  void Store(const uint8_t* bytes, int32_t count);
  void Free();
};

// A byte buffer that only grows.
struct GrowBytes {
  uint8_t* data = nullptr;
  int32_t size = 0;
  void Reserve(int32_t count);
  void Free();
};

class kvSocket {
 public:
  explicit kvSocket(int32_t kind);
  // A connection a server accepted, with a 4,096-byte receive buffer.
  kvSocket(host::SocketHandle accepted, int32_t kind);
  ~kvSocket();
  kvSocket(const kvSocket&) = delete;
  kvSocket& operator=(const kvSocket&) = delete;

  void AllocReceiveBuffer(int32_t size);
  bool CreateOSSocket();
  // 0, or -1 after the retry with SO_REUSEADDR; `loopback` binds 127.0.0.1 alone.
  int32_t Bind(int32_t port, bool loopback = false);
  int32_t Listen(int32_t backlog);
  host::SocketHandle Accept();  // fills peerAddress and otherPort
  int32_t SetupServerSocket();
  int32_t SetTimeouts(int32_t readMs, int32_t writeMs);
  int32_t SetAbortiveClose();
  void Close();
  int32_t BytesAvailable() const;
  void ReadPeerName();
  // 1 connected, -1 connected with a socket error, 0 not yet.
  int32_t PollConnect();

  // Resolves and connects (blocking up to the connect time-out unless connects are
  // asynchronous); 0 or -1.
  int32_t Connect(const char* host, int32_t port);
  // Progress of a non-blocking connect and of the handshake, once per network step.
  void UpdateConnection();
  // A non-blocking connect got through: the handshake starts, or the connect is reported.
  void ConnectionMade();

  // Reads what waits on a stream and splits it into packets for `server` (or for scripts);
  // false when nothing was read (a server's client has then gone).
  bool ProcessData(kvServer* server);
  void ReceiveDatagrams();
  // 2 when n bytes were taken, 1 when fewer are waiting, 0 when the read failed.
  int32_t ReadExact(uint8_t* buffer, int32_t n);
  // Posts a data event with the payload (without a leading packet header).
  void DeliverData(int32_t length, const uint8_t* bytes, int32_t messageType);

  int32_t Send(const void* bytes, int32_t n);
  int32_t SendPacket(const uint8_t* payload, int32_t n);
  int32_t SendUDP(const char* host, int32_t port, const uint8_t* payload, int32_t n, bool header);
  int32_t SendTo(const char* host, int32_t port, const uint8_t* bytes, int32_t n);
  int32_t SendBroadcast(int32_t port, const uint8_t* bytes, int32_t n);
  // One message on a WebSocket (with the packet header in front when asked): a frame on a
  // server's client, the client's queue otherwise. n, or -1.
  int32_t SendWebSocket(const uint8_t* payload, int32_t n, bool header, bool text);

  // Server's clients of kind 6: one complete message from the frames between `position` and
  // `end` (moved past what was read); false when none is complete (the rest is kept) or the
  // reading of this block stopped.
  bool ReadWebSocketFrames(uint8_t*& position, uint8_t* end, const uint8_t** message,
                           int32_t* length, bool* isText);
  // Reads the frames of a received block (after any kept bytes) and splits every message.
  void ProcessWebSocketBytes(kvServer* server, const uint8_t* bytes, int32_t length);
  // One unmasked frame of the opcode with kvSocket::Send; true when all of it went.
  bool SendFrame(int32_t opcode, const uint8_t* payload, int32_t n);
  // Closes with a status (a close frame), and the stream is dropped.
  void CloseWebSocket(int32_t status);
  void DeleteWebSocketClient();

  host::SocketHandle os = host::kInvalidSocket;
  host::SocketHandle broadcastOs = host::kInvalidSocket;
  int32_t kind = 0;
  uint32_t peerAddress = 0;
  int32_t state = kSocketNew;
  bool isDebuggerClient = false;
  bool asyncConnectPending = false;
  bool webSocketConnecting = false;
  bool needsHandshake = false;
  bool handshakeEnabled = false;
  bool handshakePending = false;
  bool reliableUdp = false;
  // Set when the peer broke the framing: the stream is dropped at the next read.
  bool dropStream = false;
  int32_t handshakeState = 0;
  int64_t handshakeStart = 0;
  int64_t connectStart = 0;
  GrowBytes receive;
  GrowBytes sendBuffer;
  GrowBytes packetCopy;
  PendingBytes pending;
  int32_t id = -1;
  char ip[64] = {};
  int32_t port = 0;
  int32_t otherPort = 0;
  int32_t receiveTimeout = 120;
  int32_t sendTimeout = 120;
  kvServer* owner = nullptr;
  char* subProtocol = nullptr;  // sent in the upgrade request of a WebSocket client
  WebSocketUrl* url = nullptr;
  WebSocketClient* webSocket = nullptr;
  // The server-side frame reader: the head of an incomplete frame (or upgrade request), the
  // message assembled from fragments and the joined block of kept and new bytes.
  PendingBytes pendingFrame;
  GrowBytes message;
  int32_t messageLength = 0;
  bool messageIsText = false;
  GrowBytes frameJoin;
  GrowBytes frameOut;
};

// The dotted text of an address (at most 15 characters and the terminator).
void Network_AddressText(uint32_t address, char* text, int32_t capacity);
// "localhost" is 127.0.0.1 and dotted quads convert without a lookup.
bool Network_ResolveAddress(const char* host, uint32_t* address);
// The address as dotted text, or the empty text when the host does not resolve.
void Network_ResolveToText(const char* host, char* text, int32_t capacity);
// The text of the last socket error (codes without one write nothing).
void Network_LogWinsockError();
const char* Network_ErrorText(host::SocketError error);
void Network_HexDump(const uint8_t* bytes, int32_t n);
// 2 when an interface other than the loopback is up (an internet connection may be there),
// else 0; for os_is_network_connected.
int32_t OS_NetworkConnectedState();
