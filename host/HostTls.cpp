/*
 * Runs TLS client sessions with OpenSSL, reached through the call table of LoadTls, over a socket
 * the caller owns. TlsOpenClient prepares a session without network traffic, TlsHandshake is
 * repeated until it is done or fails, and then TlsRead and TlsWrite move data until TlsClose.
 * OpenSSL reaches the socket through a custom BIO whose callbacks use recv and send and report a
 * call that must wait as a retry, which comes back to the caller as WantRead, WantWrite or 0.
 */
#include "host/HostTls.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "host/HostProcess.h"
#include "host/TlsCalls.h"

namespace host {

// Members stay null until they are made, so TlsClose can take down a session that was only partly
// opened.
struct TlsSession {
  const TlsCalls* calls = nullptr;
  SSL_CTX* context = nullptr;
  SSL* ssl = nullptr;
  char error[256] = {};
};

namespace {

// Only called once a session has loaded them.
const TlsCalls& Calls() { return *LoadTls(); }

void RememberError(TlsSession* session, const char* what) {
  const TlsCalls& c = *session->calls;
  const unsigned long code = c.errGetError();
  // A refused certificate is named first, because its reason says more than the general handshake
  // error in the queue.
  const long verify = session->ssl ? c.sslGetVerifyResult(session->ssl) : X509_V_OK;
  if (verify != X509_V_OK) {
    std::snprintf(session->error, sizeof session->error, "%s: %s", what,
                  c.x509VerifyCertErrorString(verify));
  } else if (code != 0) {
    char text[200];
    c.errErrorStringN(code, text, sizeof text);
    std::snprintf(session->error, sizeof session->error, "%s: %s", what, text);
  } else {
    std::snprintf(session->error, sizeof session->error, "%s", what);
  }
  // The error queue belongs to the thread, not the session, and sslGetError consults it: an entry
  // left behind could make a later call look failed.
  c.errClearError();
}

constexpr int kRetryFlags = BIO_FLAGS_RWS | BIO_FLAGS_SHOULD_RETRY;

// The session's bytes go through send and recv so that a peer's close never raises SIGPIPE.
int BioWrite(BIO* bio, const char* bytes, int count) {
  const TlsCalls& c = Calls();
  // A retry flag left from an earlier call would make a real failure look like a wait.
  c.bioClearFlags(bio, kRetryFlags);
  // The BIO's data pointer carries the descriptor number itself, not an address.
  const ssize_t n = ::send(int(reinterpret_cast<intptr_t>(c.bioGetData(bio))), bytes, size_t(count),
                           MSG_NOSIGNAL);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
    c.bioSetFlags(bio, BIO_FLAGS_WRITE | BIO_FLAGS_SHOULD_RETRY);
  }
  return int(n);
}

int BioRead(BIO* bio, char* bytes, int capacity) {
  const TlsCalls& c = Calls();
  c.bioClearFlags(bio, kRetryFlags);
  const ssize_t n = ::recv(int(reinterpret_cast<intptr_t>(c.bioGetData(bio))), bytes, size_t(capacity), 0);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
    c.bioSetFlags(bio, BIO_FLAGS_READ | BIO_FLAGS_SHOULD_RETRY);
  }
  return int(n);
}

// OpenSSL flushes the BIO during the handshake and takes 0 as failure. Nothing is buffered here,
// so 1 is the true answer; other commands get 0 for unsupported.
long BioControl(BIO*, int command, long, void*) { return command == BIO_CTRL_FLUSH ? 1 : 0; }

BIO_METHOD* SocketBioMethod() {
  // Made once, at the first session, and shared by later ones; the static's initialisation is
  // thread-safe.
  static BIO_METHOD* method = [] {
    const TlsCalls& c = Calls();
    BIO_METHOD* m = c.bioMethNew(c.bioGetNewIndex() | BIO_TYPE_SOURCE_SINK, "host socket");
    c.bioMethSetWrite(m, BioWrite);
    c.bioMethSetRead(m, BioRead);
    c.bioMethSetCtrl(m, BioControl);
    return m;
  }();
  return method;
}

}  // namespace

// The cast to size_t picks the overload of HostProcess.h; without it the function would call
// itself.
bool RandomBytes(void* bytes, int32_t count) { return count <= 0 || RandomBytes(bytes, size_t(count)); }

TlsSession* TlsOpenClient(SocketHandle socket, const char* hostName) {
  const TlsCalls* c = LoadTls();
  if (!c) return nullptr;
  TlsSession* session = new TlsSession();
  session->calls = c;
  // A context per session: the trust store is read when the session opens.
  session->context = c->ctxNew(c->tlsClientMethod());
  if (!session->context) {
    TlsClose(session);
    return nullptr;
  }
  c->ctxCtrl(session->context, SSL_CTRL_SET_MIN_PROTO_VERSION, TLS1_2_VERSION, nullptr);
  // The handshake fails unless the server's certificate chain leads to a trusted root; the name is
  // checked separately, set up below.
  c->ctxSetVerify(session->context, SSL_VERIFY_PEER, nullptr);
  c->ctxSetDefaultVerifyPaths(session->context);
  // Writes resume from a queue that may have moved or grown since a write had to wait.
  c->ctxCtrl(session->context, SSL_CTRL_MODE,
             SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER, nullptr);
  session->ssl = c->sslNew(session->context);
  BIO* bio = session->ssl ? c->bioNew(SocketBioMethod()) : nullptr;
  if (!bio) {
    TlsClose(session);
    return nullptr;
  }
  c->bioSetData(bio, reinterpret_cast<void*>(intptr_t(socket)));
  // OpenSSL refuses to read or write through a BIO that is not marked initialised.
  c->bioSetInit(bio, 1);
  // One BIO serves both directions. The SSL object now owns it and frees it in sslFree, while the
  // socket stays open for the caller to close.
  c->sslSetBio(session->ssl, bio, bio);
  in_addr numeric{};
  // An IP address is matched against the certificate's address entries. A host name is also sent
  // to the server (SNI), which does not allow literal addresses, so that it can choose the right
  // certificate.
  if (inet_pton(AF_INET, hostName, &numeric) == 1) {
    c->x509VerifyParamSet1IpAsc(c->sslGet0Param(session->ssl), hostName);
  } else {
    c->sslCtrl(session->ssl, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
               const_cast<char*>(hostName));
    c->sslSet1Host(session->ssl, hostName);
  }
  c->sslSetConnectState(session->ssl);
  return session;
}

void TlsClose(TlsSession* session) {
  if (!session) return;
  if (session->ssl) session->calls->sslFree(session->ssl);
  if (session->context) session->calls->ctxFree(session->context);
  delete session;
}

TlsProgress TlsHandshake(TlsSession* session) {
  const int result = session->calls->sslDoHandshake(session->ssl);
  if (result == 1) return TlsProgress::Done;
  switch (session->calls->sslGetError(session->ssl, result)) {
    case SSL_ERROR_WANT_READ: return TlsProgress::WantRead;
    case SSL_ERROR_WANT_WRITE: return TlsProgress::WantWrite;
    default: RememberError(session, "TLS handshake failed"); return TlsProgress::Failed;
  }
}

const char* TlsLastError(TlsSession* session) { return session ? session->error : ""; }

int32_t TlsRead(TlsSession* session, void* bytes, int32_t capacity) {
  const int result = session->calls->sslRead(session->ssl, bytes, capacity);
  if (result > 0) return result;
  const int error = session->calls->sslGetError(session->ssl, result);
  // 0 means try again later, not end of stream as with SocketReceive. A read may also have to wait
  // for writing, since TLS sends messages of its own.
  if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return 0;
  // ZERO_RETURN is the peer's orderly close: it also gives -1, but leaves the error text as it
  // was.
  if (error != SSL_ERROR_ZERO_RETURN) RememberError(session, "TLS read failed");
  return -1;
}

int32_t TlsWrite(TlsSession* session, const void* bytes, int32_t count) {
  if (count <= 0) return 0;
  const int result = session->calls->sslWrite(session->ssl, bytes, count);
  // With partial writes on, this may be less than `count`; the caller offers the rest again.
  if (result > 0) return result;
  const int error = session->calls->sslGetError(session->ssl, result);
  if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return 0;
  RememberError(session, "TLS write failed");
  return -1;
}

}  // namespace host
