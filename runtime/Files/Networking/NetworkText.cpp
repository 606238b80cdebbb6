// Addresses as text, the socket error texts and the hex dump of the network debug output.
#include <cstdio>
#include <cstring>

#include "runtime/Files/Networking/NetworkSocket.h"
#include "runtime/Files/Networking/NetworkTable.h"

void Network_AddressText(uint32_t address, char* text, int32_t capacity) {
  std::snprintf(text, size_t(capacity), "%d.%d.%d.%d", int(address >> 24), int(address >> 16 & 255),
                int(address >> 8 & 255), int(address & 255));
}

bool Network_ResolveAddress(const char* host, uint32_t* address) {
  if (host && std::strcmp(host, "localhost") == 0) {
    *address = 0x7F000001u;
    return true;
  }
  return host::ResolveIPv4(host, address);
}

void Network_ResolveToText(const char* host, char* text, int32_t capacity) {
  uint32_t address = 0;
  if (Network_ResolveAddress(host, &address)) {
    Network_AddressText(address, text, capacity);
  } else if (capacity > 0) {
    *text = 0;
  }
}

const char* Network_ErrorText(host::SocketError error) {
  using E = host::SocketError;
  switch (error) {
    case E::Interrupted: return "Error (WSAEINTR): interrupted system call\n";
    case E::BadFile: return "Error (WSAEBADF): bad file number\n";
    case E::Access: return "Error (WSAEACCES): permission denied\n";
    case E::Fault: return "Error (WSAEFAULT): bad address\n";
    case E::Invalid: return "Error (WSAEINVAL): invalid argument\n";
    case E::TooManyFiles: return "Error (WSAEMFILE): too many open files\n";
    case E::WouldBlock: return "Error (WSAEWOULDBLOCK): operation would block\n";
    case E::InProgress: return "Error (WSAEINPROGRESS): operation now in progress\n";
    case E::Already: return "Error (WSAEALREADY): operation already in progress\n";
    case E::NotSocket: return "Error (WSAENOTSOCK): socket operation on non-socket\n";
    case E::DestAddrRequired: return "Error (WSAEDESTADDRREQ): destination address required\n";
    case E::ProtoType: return "Error (WSAEPROTOTYPE): protocol wrong type for socket\n";
    case E::ProtoNoSupport: return "Error (WSAEPROTONOSUPPORT): protocol not suppported\n";
    case E::OpNotSupported: return "Error (WSAEOPNOTSUPP): operation not supported on socket\n";
    case E::TimedOut: return "Error (WSAETIMEDOUT): Connection timed out.\n";
    case E::ConnRefused: return "Error (WSAECONNREFUSED): Connection refused.\n";
    case E::ServiceNotFound: return "Error (WSASERVICE_NOT_FOUND): (Winsock2)\n";
    default: return nullptr;
  }
}

void Network_LogWinsockError() {
  if (const char* text = Network_ErrorText(host::SocketLastError())) Network_Log("%s", text);
}

void Network_HexDump(const uint8_t* bytes, int32_t n) {
  for (int32_t offset = 0; offset < n; offset += 16) {
    char line[160];
    int32_t used = std::snprintf(line, sizeof line, "%08x :: ", unsigned(offset));
    const int32_t end = offset + 16 < n ? offset + 16 : n;
    for (int32_t i = offset; i < end; ++i) {
      used += std::snprintf(line + used, sizeof line - size_t(used), " %02x", bytes[i]);
    }
    line[used++] = '\t';
    for (int32_t i = offset; i < end; ++i) {
      const uint8_t c = bytes[i];
      const bool shown = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      line[used++] = ' ';
      line[used++] = shown ? char(c) : '.';
    }
    line[used++] = '\n';
    line[used] = 0;
    Network_Log("%s", line);
  }
}

int32_t OS_NetworkConnectedState() { return host::NetworkInterfaceUp() ? 2 : 0; }
