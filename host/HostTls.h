// TLS client sessions over a connected socket of the host (OpenSSL, opened with the first
// session: host/TlsCalls.h), and the system's strong random bytes. A session always verifies the
// server's certificate against the system's trust store (OpenSSL's default paths, so
// SSL_CERT_FILE / SSL_CERT_DIR apply) and the host name it was opened for; every call answers at
// once on a non-blocking socket.
#pragma once
#include <cstdint>

#include "host/HostSocket.h"

namespace host {

// Fills `bytes` from the system's cryptographic generator; false when it cannot.
bool RandomBytes(void* bytes, int32_t count);

struct TlsSession;

// A client session for `hostName` (a DNS name or a dotted IPv4 address) over `socket`, which the
// session does not own; null when the library cannot set one up.
TlsSession* TlsOpenClient(SocketHandle socket, const char* hostName);
void TlsClose(TlsSession* session);

enum class TlsProgress { Done, WantRead, WantWrite, Failed };
// One step of the handshake; Failed also when the certificate or the host name does not verify.
TlsProgress TlsHandshake(TlsSession* session);
// The reason of the last failure, for log lines (never null).
const char* TlsLastError(TlsSession* session);

// Bytes moved (more than 0); 0 when nothing can move now; -1 when the connection closed or failed.
int32_t TlsRead(TlsSession* session, void* bytes, int32_t capacity);
int32_t TlsWrite(TlsSession* session, const void* bytes, int32_t count);

}  // namespace host
