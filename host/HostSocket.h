// IPv4 TCP and UDP sockets of the host system, for the network layer. Handles are the system's
// descriptors; every call answers at once unless it says it waits. Addresses are IPv4 in host
// byte order (a.b.c.d is a << 24 | b << 16 | c << 8 | d). Sends never raise SIGPIPE.
#pragma once
#include <cstdint>

namespace host {

using SocketHandle = int;
constexpr SocketHandle kInvalidSocket = -1;

// The last failure of a socket call on this thread, as the network layer names it.
enum class SocketError {
  None, Interrupted, BadFile, Access, Fault, Invalid, TooManyFiles, WouldBlock, InProgress,
  Already, NotSocket, DestAddrRequired, ProtoType, ProtoNoSupport, OpNotSupported, TimedOut,
  ConnRefused, ServiceNotFound, Other,
};
SocketError SocketLastError();
// The raw code behind it (errno), for log lines.
int32_t SocketLastErrorCode();

SocketHandle SocketOpen(bool udp);
void SocketClose(SocketHandle socket);

// Options; false when the system refuses.
bool SocketSetNonBlocking(SocketHandle socket, bool on);
bool SocketSetNoDelay(SocketHandle socket);
bool SocketSetReuseAddress(SocketHandle socket);
bool SocketSetBroadcast(SocketHandle socket);
bool SocketSetLinger(SocketHandle socket, bool on, int32_t seconds);
bool SocketSetReceiveTimeout(SocketHandle socket, int32_t milliseconds);
bool SocketSetSendTimeout(SocketHandle socket, int32_t milliseconds);

// Binds to every local address on the port (0: one the system picks).
bool SocketBindAny(SocketHandle socket, int32_t port);
// Binds to the loopback address 127.0.0.1 only.
bool SocketBindLoopback(SocketHandle socket, int32_t port);
bool SocketListen(SocketHandle socket, int32_t backlog);
// One waiting connection, with the peer's address; kInvalidSocket when none or on failure.
SocketHandle SocketAccept(SocketHandle socket, uint32_t* peerAddress, int32_t* peerPort);

enum class ConnectStart { Connected, InProgress, Failed };
ConnectStart SocketConnect(SocketHandle socket, uint32_t address, int32_t port);
// Waits at most `milliseconds` for the socket to become writable: 1 ready, 0 not in time,
// -1 failure of the wait.
int32_t SocketWaitWritable(SocketHandle socket, int32_t milliseconds);
// The pending error of the socket (SO_ERROR); 0 when none.
int32_t SocketPendingError(SocketHandle socket);

// Marks in `ready` (one byte per handle) which handles have bytes or a connection waiting (or
// were closed), waiting at most `milliseconds`; the number ready, or -1 on failure.
int32_t SocketPollReadable(const SocketHandle* sockets, int32_t count, uint8_t* ready,
                           int32_t milliseconds);

// Bytes waiting to be read (FIONREAD); 0 when the system cannot tell.
int32_t SocketBytesAvailable(SocketHandle socket);
// The size of the datagram waiting on a UDP socket (0 for an empty one), or -1 when none waits.
int32_t SocketNextDatagramSize(SocketHandle socket);
// The system's results: bytes moved, 0 at the end of a stream, -1 on failure.
int32_t SocketReceive(SocketHandle socket, void* bytes, int32_t capacity);
int32_t SocketReceiveFrom(SocketHandle socket, void* bytes, int32_t capacity,
                          uint32_t* fromAddress, int32_t* fromPort);
int32_t SocketSend(SocketHandle socket, const void* bytes, int32_t count);
int32_t SocketSendTo(SocketHandle socket, const void* bytes, int32_t count, uint32_t address,
                     int32_t port);

bool SocketPeerName(SocketHandle socket, uint32_t* address, int32_t* port);
// The local port the socket is bound to; 0 when it has none.
int32_t SocketLocalPort(SocketHandle socket);

// The first IPv4 address of a host name or dotted quad; false when there is none.
bool ResolveIPv4(const char* host, uint32_t* address);
// True when an interface other than the loopback is up and has an address.
bool NetworkInterfaceUp();

}  // namespace host
