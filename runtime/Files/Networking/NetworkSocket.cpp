/*
 * Takes one OS socket through its life, from opening, binding or connecting to reading, sending
 * and closing. Stream bytes gather in `receive` and go on to the packet splitter, the WebSocket
 * frame reader or the owning server; datagrams go to DeliverData, past the reliable-UDP filter
 * when that is on. DeliverData takes off the packet header and posts the data event. An
 * asynchronous connect advances through pending flags that UpdateConnection checks in order, and
 * its outcome is posted as an event. Packets with a header are put together in the one
 * `sendBuffer`, so a payload must not point into it.
 */
#include "runtime/Files/Networking/NetworkSocket.h"

#include <cstdlib>
#include <cstring>

#include "runtime/Files/Networking/NetworkFraming.h"
#include "runtime/Files/Networking/NetworkServer.h"
#include "runtime/Files/Networking/NetworkTable.h"
#include "runtime/Files/Networking/ReliableUdp.h"
#include "runtime/Files/Networking/WebSocketClient.h"
#include "runtime/Platform/LaunchSettings.h"
#include "runtime/Platform/Timing.h"

namespace {

constexpr int32_t kDatagramGrowth = 32768;
constexpr int32_t kStreamGrowth = 16384;

// The time-out is scaled by 1000 to the units of Timing_Time: the default of 50000 allows
// 50,000,000 of them. The product is taken in 64 bits because a larger setting would overflow 32.
bool Late(int64_t since) {
  return Timing_Time() - since > int64_t(g_network_connect_timeout) * 1000;
}

}  // namespace

// Makes `bytes` the whole pending content, replacing what was kept. When `bytes` is `data` itself
// the bytes are already in place and only the length changes.
void PendingBytes::Store(const uint8_t* bytes, int32_t count) {
  if (bytes != data) {
    if (count > capacity) {
      data = static_cast<uint8_t*>(std::realloc(data, size_t(count)));
      capacity = count;
    }
    // The source may be a later part of this same buffer, so the ranges can overlap. Such a part
    // fits the capacity, so the realloc above does not run and move it away.
    std::memmove(data, bytes, size_t(count));
  }
  length = count;
}

void PendingBytes::Free() {
  std::free(data);
  data = nullptr;
  length = capacity = 0;
}

// Growing keeps the old bytes but may move them, so a pointer taken from `data` before the call
// must be read again. The added bytes are not initialised.
void GrowBytes::Reserve(int32_t count) {
  if (count <= size) return;
  data = static_cast<uint8_t*>(std::realloc(data, size_t(count)));
  size = count;
}

void GrowBytes::Free() {
  std::free(data);
  data = nullptr;
  size = 0;
}

// No receive buffer yet: ProcessData and Network_Step read nothing from an OS stream until
// AllocReceiveBuffer has been called.
kvSocket::kvSocket(int32_t kind) : kind(kind) {}

kvSocket::kvSocket(host::SocketHandle accepted, int32_t kind) : os(accepted), kind(kind) {
  AllocReceiveBuffer(4096);
}

// The socket owns its WebSocket client, `url` and `subProtocol`; the last is released with free,
// so it must come from malloc or a relative. `owner` is only a back pointer and is left alone.
kvSocket::~kvSocket() {
  DeleteWebSocketClient();
  delete url;
  std::free(subProtocol);
  pendingFrame.Free();
  message.Free();
  frameJoin.Free();
  frameOut.Free();
  Close();
  host::SocketClose(broadcastOs);
  receive.Free();
  sendBuffer.Free();
  packetCopy.Free();
  pending.Free();
}

// Throws away any bytes still in the old buffer, so call it before reading starts. The new buffer
// is zeroed.
void kvSocket::AllocReceiveBuffer(int32_t size) {
  receive.Free();
  receive.data = static_cast<uint8_t*>(std::calloc(size_t(size), 1));
  receive.size = size;
}

bool kvSocket::CreateOSSocket() {
  os = host::SocketOpen(kind == eSocketType_udp);
  return os != host::kInvalidSocket;
}

// The plain bind goes first and SO_REUSEADDR is set only after it fails, so a socket that binds at
// once keeps the system's normal address rules.
int32_t kvSocket::Bind(int32_t bindPort, bool loopback) {
  auto bind = [&] { return loopback ? host::SocketBindLoopback(os, bindPort) : host::SocketBindAny(os, bindPort); };
  if (bind()) return 0;
  Network_Log("Error (0x%8x): Can't bind port\n", host::SocketLastErrorCode());
  Network_Log("Setting SO_REUSEADDR and retrying...");
  host::SocketSetReuseAddress(os);
  if (bind()) return 0;
  Network_Log("Error (0x%8x): Can't bind port even with SO_REUSEADDR\n",
              host::SocketLastErrorCode());
  return -1;
}

int32_t kvSocket::Listen(int32_t backlog) {
  if (host::SocketListen(os, backlog)) return 0;
  Network_Log("Error: Can't listen to socket\n");
  return -1;
}

// The new connection is returned, not stored: `os` stays the listening socket, while peerAddress
// and otherPort describe the latest peer until the next accept.
host::SocketHandle kvSocket::Accept() {
  const host::SocketHandle client = host::SocketAccept(os, &peerAddress, &otherPort);
  if (client == host::kInvalidSocket) Network_LogWinsockError();
  return client;
}

// Prepares kinds 0, 6 and 7 as TCP and kind 1 as UDP; other kinds get -1. An OS socket that is
// already open is kept and only configured. Failing to go non-blocking is logged and tolerated,
// while the other options end the setup.
int32_t kvSocket::SetupServerSocket() {
  const bool tcp = kind == 0 || kind == 6 || kind == 7;
  if (!tcp && kind != eSocketType_udp) return -1;
  if (os == host::kInvalidSocket && !CreateOSSocket()) {
    Network_Log("Error: Can't create socket\n");
    return -1;
  }
  if (tcp) {
    if (!host::SocketSetNoDelay(os)) {
      Network_Log("Error (0x%8x): Could not set socket option\n", host::SocketLastErrorCode());
      return -1;
    }
    // Linger is switched on, with zero seconds, for debugger clients alone, so their close drops
    // the connection at once instead of finishing it in the background.
    if (!host::SocketSetLinger(os, isDebuggerClient, 0)) {
      Network_Log("Error (0x%08x): Could not set socket option\n", host::SocketLastErrorCode());
      return -1;
    }
  }
  if (!host::SocketSetNonBlocking(os, true)) Network_Log("Error: Can't put socket into ASYNC mode\n");
  if (!host::SocketSetReceiveTimeout(os, receiveTimeout)) return -1;
  if (!host::SocketSetSendTimeout(os, sendTimeout)) return -1;
  return 0;
}

// The values are stored before they are applied, so a later SetupServerSocket uses them even if
// the OS refuses them now.
int32_t kvSocket::SetTimeouts(int32_t readMs, int32_t writeMs) {
  receiveTimeout = readMs;
  sendTimeout = writeMs;
  if (!host::SocketSetReceiveTimeout(os, readMs)) return -1;
  if (!host::SocketSetSendTimeout(os, writeMs)) return -1;
  return 0;
}

int32_t kvSocket::SetAbortiveClose() {
  if (host::SocketSetLinger(os, true, 0)) return 0;
  Network_Log("Error (0x%08x): Could not set socket option\n", host::SocketLastErrorCode());
  return -1;
}

// The handle is reset so that Connect or SetupServerSocket opens a new OS socket instead of using
// the closed one.
void kvSocket::Close() {
  host::SocketClose(os);
  os = host::kInvalidSocket;
}

int32_t kvSocket::BytesAvailable() const { return host::SocketBytesAvailable(os); }

void kvSocket::ReadPeerName() {
  if (host::SocketPeerName(os, &peerAddress, &otherPort)) {
    Network_AddressText(peerAddress, ip, sizeof ip);
  }
}

// A socket can also turn writable because its connect failed, so the pending error decides between
// 1 and -1.
int32_t kvSocket::PollConnect() {
  if (host::SocketWaitWritable(os, 0) <= 0) return 0;
  return host::SocketPendingError(os) == 0 ? 1 : -1;
}

// Posts no event itself. A blocking caller has the outcome in the return value; with asynchronous
// connects 0 means only that the attempt began, and UpdateConnection reports the rest.
int32_t kvSocket::Connect(const char* host, int32_t connectPort) {
  uint32_t address = 0;
  if (!Network_ResolveAddress(host, &address)) return -1;
  port = connectPort;
  Network_AddressText(address, ip, sizeof ip);
  if (os == host::kInvalidSocket) {
    os = host::SocketOpen(false);
    if (os == host::kInvalidSocket) return -1;
  }
  host::SocketSetNoDelay(os);
  // No zero linger here: a close after sending lets the peer still read what was sent.
  if (!host::SocketSetNonBlocking(os, true)) {
    Network_Log("ioctlsocket failed with error: %ld\n", long(host::SocketLastErrorCode()));
  }
  if (host::SocketConnect(os, address, connectPort) == host::ConnectStart::Failed) {
    Close();
    return -1;
  }
  // The socket stays non-blocking on this path, and connectStart is what Late measures from.
  if (g_network_async_connect) {
    asyncConnectPending = true;
    connectStart = Timing_Time();
    return 0;
  }
  // The connect was started non-blocking so that this wait can bound it; after success the socket
  // goes back to blocking mode.
  const int32_t ready = host::SocketWaitWritable(os, g_network_connect_timeout);
  if (ready > 0 && host::SocketPendingError(os) == 0) {
    host::SocketSetNonBlocking(os, false);
    return 0;
  }
  Network_Log(ready > 0 ? "Socket error connecting\n" : "Socket timeout connecting\n");
  Close();
  return -1;
}

// With a handshake required, success is not reported yet: UpdateConnection posts the result once
// the handshake ends.
void kvSocket::ConnectionMade() {
  if (needsHandshake) {
    handshakeState = 0;
    handshakePending = true;
  } else {
    Network_PostConnectResult(id, true, ip, port);
  }
}

// The stages are tested in order and can follow each other in one call: a connect that completes
// sets handshakePending through ConnectionMade, and the handshake block below then runs at once.
// Each flag is cleared before its result is posted, so an attempt is reported once.
void kvSocket::UpdateConnection() {
  if (asyncConnectPending) {
    const int32_t connected = PollConnect();
    if (connected == 0) {
      if (!Late(connectStart)) return;
      Network_Log("Socket(%d): Socket connection timed out (start=%lld, now=%lld)\n", id,
                  static_cast<long long>(connectStart), static_cast<long long>(Timing_Time()));
      asyncConnectPending = false;
      Close();
      Network_PostConnectResult(id, false, ip, port);
      return;
    }
    asyncConnectPending = false;
    if (connected < 0) {
      Close();
      Network_PostConnectResult(id, false, ip, port);
      return;
    }
    ConnectionMade();
  }
  if (webSocketConnecting) {
    // A missing client counts as state 2, a failure. State 0 waits until the time-out and then
    // falls through to the same failure path, since only 1 is success.
    const int32_t connection = webSocket ? webSocket->GetConnectionState() : 2;
    if (connection == 0) {
      if (!Late(connectStart)) return;
      Network_Log("Socket(%d): WebSocket connection timed out (start=%lld, now=%lld)\n", id,
                  static_cast<long long>(connectStart), static_cast<long long>(Timing_Time()));
    }
    webSocketConnecting = false;
    if (connection != 1) {
      DeleteWebSocketClient();
      Network_PostConnectResult(id, false, ip, port);
      return;
    }
    ConnectionMade();
  }
  if (handshakePending) {
    // 0 is failure and 2 is completion; any other answer leaves the handshake pending for the next
    // step.
    const int32_t step = ProcessKWSHandshake(this);
    if (step == 0) {
      DeleteWebSocketClient();
      Close();
      handshakePending = false;
      Network_PostConnectResult(id, false, ip, port);
    } else if (step == 2) {
      handshakePending = false;
      Network_PostConnectResult(id, true, ip, port);
    }
  }
}

// For a server, false means the client is to be dropped: the stream ended, the read failed or the
// framing broke. Without a server, false just means nothing was read.
bool kvSocket::ProcessData(kvServer* server) {
  if (webSocket && !owner) {
    const uint8_t* bytes = nullptr;
    int32_t n = 0;
    bool text = false;
    bool any = false;
    while (webSocket->Receive(&bytes, &n, &text)) {
      any = true;
      // The client delivers whole messages, so the type goes along: 2 for text, 1 for binary. Raw
      // stream bytes carry -1 instead.
      UnpackKWS(this, nullptr, bytes, n, text ? 2 : 1, true);
    }
    return any;
  }
  if (dropStream || !receive.data) return false;
  // A server polls before it reads: ready with nothing waiting is the end of the stream.
  int32_t waiting = BytesAvailable();
  if (waiting == 0) return false;
  int32_t total = 0;
  while (waiting > 0) {
    // Room is made for the waiting bytes plus a margin: 5,000 bytes waiting on an empty 4,096-byte
    // buffer grow it to 21,384. The bytes already read survive the growth.
    if (total + waiting > receive.size) receive.Reserve(total + waiting + kStreamGrowth);
    const int32_t n = host::SocketReceive(os, receive.data + total, waiting);
    if (n <= 0) break;
    total += n;
    // A full read ends the loop, so one busy peer cannot hold the step; later bytes wait for the
    // next call. A short read asks again how much is waiting.
    if (n == waiting) break;
    waiting = BytesAvailable();
  }
  if (total == 0) return false;
  if (kind == eSocketType_ws && owner && state == kSocketAwaitingUpgrade) {
    // The request so far (a head that came in pieces was kept), handed on whole for the upgrade.
    const int32_t held = pendingFrame.length;
    message.Reserve(held + total);
    if (held > 0) std::memcpy(message.data, pendingFrame.data, size_t(held));
    std::memcpy(message.data + held, receive.data, size_t(total));
    // Emptied before the hand-over, so a request that is still incomplete can be kept again. With
    // 100 bytes held and 50 new ones, the server sees all 150. The joined copy lives in `message`,
    // apart from the buffer that would keep it.
    pendingFrame.length = 0;
    owner->OnData(this, message.data, held + total, -1);
  } else if (kind == eSocketType_ws && owner) {
    ProcessWebSocketBytes(server, receive.data, total);
  } else {
    UnpackKWS(this, server, receive.data, total, -1);
  }
  if (!dropStream) return true;
  // The peer broke the framing: nothing more is read from this stream.
  if (server) return false;
  // Without a server nobody else would drop the stream, so it is closed here; true still reports
  // that bytes were read.
  Close();
  state = kSocketClosed;
  return true;
}

// Reads until no datagram is left. `ip` and `port` are overwritten with each sender's address, so
// they describe the latest datagram, not a fixed peer.
void kvSocket::ReceiveDatagrams() {
  for (;;) {
    const int32_t waiting = host::SocketNextDatagramSize(os);
    if (waiting < 0) return;
    while (waiting > receive.size) receive.Reserve(receive.size + kDatagramGrowth);
    uint32_t from = 0;
    const int32_t n = host::SocketReceiveFrom(os, receive.data, receive.size, &from, &port);
    if (n < 0) return;
    if (n == 0) continue;  // an empty datagram carries nothing: read and dropped
    Network_AddressText(from, ip, sizeof ip);
    if (!reliableUdp) {
      DeliverData(n, receive.data, -1);
      continue;
    }
    // The filter returns the offset where the payload starts; a negative answer means there is
    // nothing to deliver.
    const int32_t start = Rely_FilterIncoming(id, receive.data, n, ip, port);
    if (start >= 0) DeliverData(n - start, receive.data + start, -1);
  }
}

// A WebSocket message must be exactly `n` bytes long, and any other size is a failure. On a plain
// stream nothing is consumed until all `n` bytes wait, so a caller can retry after 1.
int32_t kvSocket::ReadExact(uint8_t* buffer, int32_t n) {
  if (webSocket) {
    const uint8_t* bytes = nullptr;
    int32_t count = 0;
    bool text = false;
    if (!webSocket->Receive(&bytes, &count, &text)) return 1;
    if (count != n) return 0;
    std::memcpy(buffer, bytes, size_t(n));
    return 2;
  }
  if (BytesAvailable() < n) return 1;
  return host::SocketReceive(os, buffer, n) == n ? 2 : 0;
}

// Works on a copy in `packetCopy`, so the caller's buffer stays untouched. Without a packet header
// the whole block is the payload.
void kvSocket::DeliverData(int32_t length, const uint8_t* bytes, int32_t messageType) {
  if (g_LaunchSettings.networkDebug) {
    Network_Log("RCV : ");
    Network_HexDump(bytes, length);
  }
  packetCopy.Reserve(length);
  if (length > 0) std::memcpy(packetCopy.data, bytes, size_t(length));
  const uint8_t* payload = packetCopy.data;
  int32_t size = length;
  if (HasPacketHeader(packetCopy.data, length)) {
    const uint32_t claimed = ReadWord(packetCopy.data + 8);
    // A datagram (or any block) holds no more than it carries: a peer claiming more is dropped.
    if (claimed > uint32_t(length) - kPacketHeaderSize) {
      Network_Log("Socket(%d): Dropped a packet from %s claiming %u bytes with %d\n", id, ip,
                  claimed, length - int32_t(kPacketHeaderSize));
      return;
    }
    payload += kPacketHeaderSize;
    size = int32_t(claimed);
  }
  Network_PostDataEvent(id, payload, size, ip, port, messageType);
}

int32_t kvSocket::Send(const void* bytes, int32_t n) { return host::SocketSend(os, bytes, n); }

// The result counts the header too, unlike SendWebSocket, which answers with the payload size.
int32_t kvSocket::SendPacket(const uint8_t* payload, int32_t n) {
  if (g_LaunchSettings.networkDebug) {
    Network_Log("WRI : ");
    Network_HexDump(payload, n);
  }
  sendBuffer.Reserve(n + int32_t(kPacketHeaderSize));
  WritePacketHeader(sendBuffer.data, n);
  if (n > 0) std::memcpy(sendBuffer.data + kPacketHeaderSize, payload, size_t(n));
  return Send(sendBuffer.data, n + int32_t(kPacketHeaderSize));
}

int32_t kvSocket::SendWebSocket(const uint8_t* payload, int32_t n, bool header, bool text) {
  if (!owner && !webSocket) return -1;
  const uint8_t* bytes = payload;
  int32_t count = n;
  if (header) {
    sendBuffer.Reserve(n + int32_t(kPacketHeaderSize));
    WritePacketHeader(sendBuffer.data, n);
    if (n > 0) std::memcpy(sendBuffer.data + kPacketHeaderSize, payload, size_t(n));
    bytes = sendBuffer.data;
    count = n + int32_t(kPacketHeaderSize);
  }
  // A server's client writes a frame itself, with opcode 1 for text or 2 for binary; otherwise the
  // WebSocket client sends the message.
  if (owner) return SendFrame(text ? 1 : 2, bytes, count) ? n : -1;
  return webSocket->Send(bytes, count, text) ? n : -1;
}

void kvSocket::DeleteWebSocketClient() {
  delete webSocket;
  webSocket = nullptr;
}

// SendTo answers 0 for success, which becomes the byte count with the header included; its
// negative codes pass through.
int32_t kvSocket::SendUDP(const char* host, int32_t toPort, const uint8_t* payload, int32_t n,
                          bool header) {
  const int32_t extra = header ? int32_t(kPacketHeaderSize) : 0;
  sendBuffer.Reserve(n + extra);
  if (header) WritePacketHeader(sendBuffer.data, n);
  if (n > 0) std::memcpy(sendBuffer.data + extra, payload, size_t(n));
  const int32_t sent = SendTo(host, toPort, sendBuffer.data, n + extra);
  return sent < 0 ? sent : n + extra;
}

// Returns 0 when the whole datagram went, -2 when resolving or sending failed and -3 when only
// part was taken.
int32_t kvSocket::SendTo(const char* host, int32_t toPort, const uint8_t* bytes, int32_t n) {
  uint32_t address = 0;
  // An unresolvable destination is a failed send.
  if (!Network_ResolveAddress(host, &address)) return -2;
  const int32_t sent = host::SocketSendTo(os, bytes, n, address, toPort);
  if (sent < 0) {
    Network_LogWinsockError();
    return -2;
  }
  return sent < n ? -3 : 0;
}

// Broadcasts go out through a UDP socket of their own, opened at the first call and kept until the
// destructor, so this works on a socket of any kind. If the broadcast option is refused the handle
// is reset, and the next call tries again.
int32_t kvSocket::SendBroadcast(int32_t toPort, const uint8_t* bytes, int32_t n) {
  if (broadcastOs == host::kInvalidSocket) {
    broadcastOs = host::SocketOpen(true);
    if (broadcastOs == host::kInvalidSocket) return -1;
    if (!host::SocketSetBroadcast(broadcastOs)) {
      host::SocketClose(broadcastOs);
      broadcastOs = host::kInvalidSocket;
      return -1;
    }
  }
  const int32_t sent = host::SocketSendTo(broadcastOs, bytes, n, 0xFFFFFFFFu, toPort);
  if (sent < 0) {
    Network_LogWinsockError();
    return -2;
  }
  return sent < n ? -3 : 0;
}
