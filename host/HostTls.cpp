#include "host/HostTls.h"

#include <openssl/err.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace host {

struct TlsSession {
  SSL_CTX* context = nullptr;
  SSL* ssl = nullptr;
  char error[256] = {};
};

namespace {

void RememberError(TlsSession* session, const char* what) {
  const unsigned long code = ERR_get_error();
  const long verify = session->ssl ? SSL_get_verify_result(session->ssl) : X509_V_OK;
  if (verify != X509_V_OK) {
    std::snprintf(session->error, sizeof session->error, "%s: %s", what,
                  X509_verify_cert_error_string(verify));
  } else if (code != 0) {
    char text[200];
    ERR_error_string_n(code, text, sizeof text);
    std::snprintf(session->error, sizeof session->error, "%s: %s", what, text);
  } else {
    std::snprintf(session->error, sizeof session->error, "%s", what);
  }
  ERR_clear_error();
}

// The session's bytes go through send and recv so that a peer's close never raises SIGPIPE.
int BioWrite(BIO* bio, const char* bytes, int count) {
  BIO_clear_retry_flags(bio);
  const ssize_t n = ::send(int(reinterpret_cast<intptr_t>(BIO_get_data(bio))), bytes, size_t(count),
                           MSG_NOSIGNAL);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_write(bio);
  return int(n);
}

int BioRead(BIO* bio, char* bytes, int capacity) {
  BIO_clear_retry_flags(bio);
  const ssize_t n = ::recv(int(reinterpret_cast<intptr_t>(BIO_get_data(bio))), bytes, size_t(capacity), 0);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_read(bio);
  return int(n);
}

long BioControl(BIO*, int command, long, void*) { return command == BIO_CTRL_FLUSH ? 1 : 0; }

BIO_METHOD* SocketBioMethod() {
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "host socket");
    BIO_meth_set_write(m, BioWrite);
    BIO_meth_set_read(m, BioRead);
    BIO_meth_set_ctrl(m, BioControl);
    return m;
  }();
  return method;
}

}  // namespace

bool RandomBytes(void* bytes, int32_t count) {
  return count <= 0 || RAND_bytes(static_cast<unsigned char*>(bytes), count) == 1;
}

TlsSession* TlsOpenClient(SocketHandle socket, const char* hostName) {
  TlsSession* session = new TlsSession();
  // A context per session: the trust store is read when the session opens.
  session->context = SSL_CTX_new(TLS_client_method());
  if (!session->context) {
    TlsClose(session);
    return nullptr;
  }
  SSL_CTX_set_min_proto_version(session->context, TLS1_2_VERSION);
  SSL_CTX_set_verify(session->context, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_default_verify_paths(session->context);
  // Writes resume from a queue that may have moved or grown since a write had to wait.
  SSL_CTX_set_mode(session->context,
                   SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  session->ssl = SSL_new(session->context);
  BIO* bio = session->ssl ? BIO_new(SocketBioMethod()) : nullptr;
  if (!bio) {
    TlsClose(session);
    return nullptr;
  }
  BIO_set_data(bio, reinterpret_cast<void*>(intptr_t(socket)));
  BIO_set_init(bio, 1);
  SSL_set_bio(session->ssl, bio, bio);
  in_addr numeric{};
  if (inet_pton(AF_INET, hostName, &numeric) == 1) {
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(session->ssl), hostName);
  } else {
    SSL_set_tlsext_host_name(session->ssl, hostName);
    SSL_set1_host(session->ssl, hostName);
  }
  SSL_set_connect_state(session->ssl);
  return session;
}

void TlsClose(TlsSession* session) {
  if (!session) return;
  if (session->ssl) SSL_free(session->ssl);
  if (session->context) SSL_CTX_free(session->context);
  delete session;
}

TlsProgress TlsHandshake(TlsSession* session) {
  const int result = SSL_do_handshake(session->ssl);
  if (result == 1) return TlsProgress::Done;
  switch (SSL_get_error(session->ssl, result)) {
    case SSL_ERROR_WANT_READ: return TlsProgress::WantRead;
    case SSL_ERROR_WANT_WRITE: return TlsProgress::WantWrite;
    default: RememberError(session, "TLS handshake failed"); return TlsProgress::Failed;
  }
}

const char* TlsLastError(TlsSession* session) { return session ? session->error : ""; }

int32_t TlsRead(TlsSession* session, void* bytes, int32_t capacity) {
  const int result = SSL_read(session->ssl, bytes, capacity);
  if (result > 0) return result;
  const int error = SSL_get_error(session->ssl, result);
  if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return 0;
  if (error != SSL_ERROR_ZERO_RETURN) RememberError(session, "TLS read failed");
  return -1;
}

int32_t TlsWrite(TlsSession* session, const void* bytes, int32_t count) {
  if (count <= 0) return 0;
  const int result = SSL_write(session->ssl, bytes, count);
  if (result > 0) return result;
  const int error = SSL_get_error(session->ssl, result);
  if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return 0;
  RememberError(session, "TLS write failed");
  return -1;
}

}  // namespace host
