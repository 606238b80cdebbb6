/*
 * Wraps the BSD socket calls for IPv4, turning their answers into booleans, counts and small
 * enums. Addresses and ports stay in host byte order for callers and are swapped at the edge, by
 * MakeAddress on the way in and ReadAddress on the way out. A server goes through open, bind,
 * listen and accept; a client opens, connects and, on a non-blocking socket, waits for writability
 * and then asks for the pending error. Nothing is kept between calls except the system's errno,
 * which SocketLastError translates.
 */
#include "host/HostSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace host {

namespace {

sockaddr_in MakeAddress(uint32_t address, int32_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(address);
  return a;
}

bool SetInt(SocketHandle socket, int level, int name, int value) {
  return setsockopt(socket, level, name, &value, sizeof value) == 0;
}

// Splits the time into seconds and microseconds: 1500 becomes 1 s and 500000 us. The system takes
// a zero time as no time-out at all, so 0 and negative values both let the call wait without
// limit.
bool SetTimeout(SocketHandle socket, int name, int32_t milliseconds) {
  if (milliseconds < 0) milliseconds = 0;
  timeval t{};
  t.tv_sec = milliseconds / 1000;
  t.tv_usec = (milliseconds % 1000) * 1000;
  return setsockopt(socket, SOL_SOCKET, name, &t, sizeof t) == 0;
}

// Either output may be null when the caller has no use for it.
void ReadAddress(const sockaddr_in& a, uint32_t* address, int32_t* port) {
  if (address) *address = ntohl(a.sin_addr.s_addr);
  if (port) *port = ntohs(a.sin_port);
}

int32_t Clamp(ssize_t n) { return n < 0 ? -1 : static_cast<int32_t>(n); }

}  // namespace

// Reads errno as it stands, so ask right after the failed call, before another system call can
// change it. EWOULDBLOCK is the same number as EAGAIN on Linux and needs no case of its own.
SocketError SocketLastError() {
  switch (errno) {
    case 0: return SocketError::None;
    case EINTR: return SocketError::Interrupted;
    case EBADF: return SocketError::BadFile;
    case EACCES: return SocketError::Access;
    case EFAULT: return SocketError::Fault;
    case EINVAL: return SocketError::Invalid;
    case EMFILE: return SocketError::TooManyFiles;
    case EAGAIN: return SocketError::WouldBlock;
    case EINPROGRESS: return SocketError::InProgress;
    case EALREADY: return SocketError::Already;
    case ENOTSOCK: return SocketError::NotSocket;
    case EDESTADDRREQ: return SocketError::DestAddrRequired;
    case EPROTOTYPE: return SocketError::ProtoType;
    case EPROTONOSUPPORT: return SocketError::ProtoNoSupport;
    case EOPNOTSUPP: return SocketError::OpNotSupported;
    case ETIMEDOUT: return SocketError::TimedOut;
    case ECONNREFUSED: return SocketError::ConnRefused;
    case ENOENT: return SocketError::ServiceNotFound;
    default: return SocketError::Other;
  }
}

int32_t SocketLastErrorCode() { return errno; }

SocketHandle SocketOpen(bool udp) {
  // SOCK_CLOEXEC keeps the descriptor from leaking into a program started by exec; SocketAccept
  // asks the same for accepted connections, which do not inherit it.
  return socket(AF_INET, (udp ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC,
                udp ? IPPROTO_UDP : IPPROTO_TCP);
}

void SocketClose(SocketHandle socket) {
  if (socket != kInvalidSocket) close(socket);
}

bool SocketSetNonBlocking(SocketHandle socket, bool on) {
  const int flags = fcntl(socket, F_GETFL, 0);
  if (flags < 0) return false;
  // The other status flags are read first and written back, since F_SETFL replaces the whole set.
  return fcntl(socket, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0;
}

bool SocketSetNoDelay(SocketHandle socket) { return SetInt(socket, IPPROTO_TCP, TCP_NODELAY, 1); }
bool SocketSetReuseAddress(SocketHandle socket) {
  return SetInt(socket, SOL_SOCKET, SO_REUSEADDR, 1);
}
bool SocketSetBroadcast(SocketHandle socket) { return SetInt(socket, SOL_SOCKET, SO_BROADCAST, 1); }

// Decides what close does with unsent data: on with 0 seconds drops it and resets a TCP
// connection, on with more lets close wait up to that long.
bool SocketSetLinger(SocketHandle socket, bool on, int32_t seconds) {
  linger l{};
  l.l_onoff = on ? 1 : 0;
  l.l_linger = seconds;
  return setsockopt(socket, SOL_SOCKET, SO_LINGER, &l, sizeof l) == 0;
}

bool SocketSetReceiveTimeout(SocketHandle socket, int32_t milliseconds) {
  return SetTimeout(socket, SO_RCVTIMEO, milliseconds);
}
bool SocketSetSendTimeout(SocketHandle socket, int32_t milliseconds) {
  return SetTimeout(socket, SO_SNDTIMEO, milliseconds);
}

bool SocketBindAny(SocketHandle socket, int32_t port) {
  const sockaddr_in a = MakeAddress(INADDR_ANY, port);
  return bind(socket, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
}

bool SocketBindLoopback(SocketHandle socket, int32_t port) {
  const sockaddr_in a = MakeAddress(INADDR_LOOPBACK, port);
  return bind(socket, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
}

bool SocketListen(SocketHandle socket, int32_t backlog) { return listen(socket, backlog) == 0; }

SocketHandle SocketAccept(SocketHandle socket, uint32_t* peerAddress, int32_t* peerPort) {
  sockaddr_in a{};
  socklen_t length = sizeof a;
  const SocketHandle client =
      accept4(socket, reinterpret_cast<sockaddr*>(&a), &length, SOCK_CLOEXEC);
  // The outputs are written only for an accepted connection; on failure they keep what the caller
  // had in them.
  if (client >= 0) ReadAddress(a, peerAddress, peerPort);
  return client < 0 ? kInvalidSocket : client;
}

ConnectStart SocketConnect(SocketHandle socket, uint32_t address, int32_t port) {
  const sockaddr_in a = MakeAddress(address, port);
  if (connect(socket, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) {
    return ConnectStart::Connected;
  }
  // On a non-blocking socket the handshake goes on after connect returns. The caller then waits
  // with SocketWaitWritable and reads the outcome with SocketPendingError.
  return errno == EINPROGRESS || errno == EAGAIN ? ConnectStart::InProgress : ConnectStart::Failed;
}

int32_t SocketWaitWritable(SocketHandle socket, int32_t milliseconds) {
  pollfd p{socket, POLLOUT, 0};
  // poll takes a negative time as forever, so it is turned into 0, an immediate answer.
  const int n = poll(&p, 1, milliseconds < 0 ? 0 : milliseconds);
  // poll also counts an error or hang-up as an event, so 1 after a connect means that it has
  // finished, not that it succeeded; SocketPendingError tells which.
  return n < 0 ? -1 : (n > 0 ? 1 : 0);
}

// Reading SO_ERROR also clears it, so a second call no longer sees the same error. When the query
// itself fails, its errno is returned in place of the socket's error.
int32_t SocketPendingError(SocketHandle socket) {
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
  return error;
}

int32_t SocketPollReadable(const SocketHandle* sockets, int32_t count, uint8_t* ready,
                           int32_t milliseconds) {
  // Bounds the array on the stack. At most this many handles are polled, and entries of `ready`
  // past them are not written.
  constexpr int32_t kMax = 1024;
  if (count > kMax) count = kMax;
  pollfd polls[kMax];
  for (int32_t i = 0; i < count; ++i) polls[i] = {sockets[i], POLLIN, 0};
  const int n = poll(polls, static_cast<nfds_t>(count), milliseconds < 0 ? 0 : milliseconds);
  // Any event marks the handle, including the error and hang-up bits that poll reports unasked, so
  // that the reader goes on to meet the failure. On a time-out or a failed poll the entries become
  // 0.
  for (int32_t i = 0; i < count; ++i) ready[i] = n > 0 && polls[i].revents != 0;
  return n;
}

int32_t SocketBytesAvailable(SocketHandle socket) {
  int n = 0;
  return ioctl(socket, FIONREAD, &n) == 0 && n > 0 ? n : 0;
}

int32_t SocketReceive(SocketHandle socket, void* bytes, int32_t capacity) {
  return Clamp(recv(socket, bytes, static_cast<size_t>(capacity), 0));
}

int32_t SocketNextDatagramSize(SocketHandle socket) {
  // FIONREAD answers 0 both for an empty datagram and for none: poll tells them apart.
  pollfd poll_one{socket, POLLIN, 0};
  if (poll(&poll_one, 1, 0) <= 0 || (poll_one.revents & POLLIN) == 0) return -1;
  // For a UDP socket Linux reports here the size of the next datagram, not the sum of those
  // queued.
  return SocketBytesAvailable(socket);
}

int32_t SocketReceiveFrom(SocketHandle socket, void* bytes, int32_t capacity,
                          uint32_t* fromAddress, int32_t* fromPort) {
  sockaddr_in a{};
  socklen_t length = sizeof a;
  const ssize_t n = recvfrom(socket, bytes, static_cast<size_t>(capacity), 0,
                             reinterpret_cast<sockaddr*>(&a), &length);
  // An empty datagram gives 0 and still has a sender, hence >= and not >.
  if (n >= 0) ReadAddress(a, fromAddress, fromPort);
  return Clamp(n);
}

int32_t SocketSend(SocketHandle socket, const void* bytes, int32_t count) {
  // The system may take fewer bytes than `count`; the result says how many, and the caller sends
  // the rest.
  return Clamp(send(socket, bytes, static_cast<size_t>(count), MSG_NOSIGNAL));
}

int32_t SocketSendTo(SocketHandle socket, const void* bytes, int32_t count, uint32_t address,
                     int32_t port) {
  const sockaddr_in a = MakeAddress(address, port);
  return Clamp(sendto(socket, bytes, static_cast<size_t>(count), MSG_NOSIGNAL,
                      reinterpret_cast<const sockaddr*>(&a), sizeof a));
}

bool SocketPeerName(SocketHandle socket, uint32_t* address, int32_t* port) {
  sockaddr_in a{};
  socklen_t length = sizeof a;
  if (getpeername(socket, reinterpret_cast<sockaddr*>(&a), &length) != 0) return false;
  ReadAddress(a, address, port);
  return true;
}

int32_t SocketLocalPort(SocketHandle socket) {
  sockaddr_in a{};
  socklen_t length = sizeof a;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&a), &length) != 0) return 0;
  return ntohs(a.sin_port);
}

bool ResolveIPv4(const char* host, uint32_t* address) {
  if (!host || !*host) return false;
  in_addr direct{};
  // A dotted quad is converted here without asking the resolver, so it needs no name service and
  // does not wait. A name goes on to getaddrinfo, which may block while it looks it up.
  if (inet_pton(AF_INET, host, &direct) == 1) {
    *address = ntohl(direct.s_addr);
    return true;
  }
  addrinfo hints{};
  // With the family fixed to IPv4, the entries found hold a sockaddr_in, which the cast below
  // relies on.
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return false;
  *address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  // The address has been copied out of the first entry, so the whole list can go.
  freeaddrinfo(found);
  return true;
}

bool NetworkInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    // The list has an entry per interface and address family, and ifa_addr may be null. The family
    // test passes over link-layer entries, which exist even for an interface without an IP
    // address.
    up = i->ifa_addr && (i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK) &&
         (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
  }
  freeifaddrs(list);
  return up;
}

}  // namespace host
