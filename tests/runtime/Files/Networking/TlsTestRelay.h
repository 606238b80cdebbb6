// Test-only TLS in front of a plain server of this process: a certificate authority and a server
// certificate made here, and a relay thread that accepts one TLS connection on a loopback port
// and passes its bytes to and from a plain TCP port.
#pragma once
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "host/HostSocket.h"

namespace tls_test {

// Makes short-lived P-256 certificates and uses them to put TLS in front of a plain TCP port. An
// Authority holds a self-signed root that a client can be told to trust through a PEM file. A
// Relay has that root sign a certificate for one DNS name, listens on a port the system picks and
// starts a thread. The thread accepts one client, finishes the handshake, and only then connects
// to the plain port and copies bytes until a side closes, time runs out or the destructor sets the
// stop flag. The Authority is needed only while the Relay is being constructed.
inline void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  // The context starts uninitialised and X509V3_set_ctx does not set its configuration database
  // pointer, so this call clears it.
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  // X509_add_ext stores a copy, so the extension made here still has to be freed. The -1 appends
  // it at the end.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A certificate for `key`; self-signed when no issuer is given.
inline X509* MakeCertificate(EVP_PKEY* key, const char* commonName, const char* dnsName,
                             X509* issuer, EVP_PKEY* issuerKey, long serial) {
  X509* cert = X509_new();
  // Version numbers count from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
  // The validity runs from an hour ago to a day ahead, so a handshake right after creation falls
  // well inside it.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
  // The key must be in place before the subject key identifier is added, because "hash" is
  // computed from it.
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // The name is copied, so the subject must be filled in first for a self-signed certificate to
  // carry it as issuer.
  X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
  X509* signer = issuer ? issuer : cert;
  AddExtension(cert, signer, NID_subject_key_identifier, "hash");
  // A null DNS name selects an authority certificate; otherwise the result is a server
  // certificate.
  if (!dnsName) {
    AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
    // This copies the issuer's subject key identifier, which the authority has because it was
    // built by this same function.
    AddExtension(cert, signer, NID_authority_key_identifier, "keyid:always");
    // Host name checks use this entry: "localhost" becomes "DNS:localhost", and a client asking
    // for another name is refused.
    AddExtension(cert, signer, NID_subject_alt_name, (std::string("DNS:") + dnsName).c_str());
  }
  // Signing comes last because the signature covers all the fields and extensions set above.
  X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256());
  return cert;
}

// A test authority, and a server certificate it signed for one DNS name.
struct Authority {
  // Must stay declared before ca, whose initialiser uses this key; members are initialised in
  // declaration order.
  EVP_PKEY* caKey = EVP_EC_gen("P-256");
  X509* ca = MakeCertificate(caKey, "test authority", nullptr, nullptr, nullptr, 1);
  ~Authority() {
    X509_free(ca);
    EVP_PKEY_free(caKey);
  }
  // Writes only the certificate, not the private key. Returns false if the file can't be opened or
  // the PEM write fails.
  bool WriteCa(const std::string& path) const {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    const bool written = PEM_write_X509(file, ca) == 1;
    std::fclose(file);
    return written;
  }
};

class Relay {
 public:
  // Serves TLS for `dnsName` (signed by the authority), relaying to the plain loopback port.
  Relay(const Authority& authority, const char* dnsName, int32_t plainPort) : plainPort_(plainPort) {
    key_ = EVP_EC_gen("P-256");
    cert_ = MakeCertificate(key_, dnsName, dnsName, authority.ca, authority.caKey, 2);
    context_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context_, cert_);
    SSL_CTX_use_PrivateKey(context_, key_);
    listener_ = host::SocketOpen(false);
    host::SocketBindAny(listener_, 0);
    host::SocketListen(listener_, 1);
    port_ = host::SocketLocalPort(listener_);
    // Started last, because Run uses the context and the listener as soon as it begins.
    thread_ = std::thread([this] { Run(); });
  }
  ~Relay() {
    stop_ = true;
    // The thread still uses the listener and the context, so it must end before they are released.
    thread_.join();
    host::SocketClose(listener_);
    SSL_CTX_free(context_);
    X509_free(cert_);
    EVP_PKEY_free(key_);
  }
  int32_t Port() const { return port_; }

 private:
  static bool Readable(int fd, int milliseconds) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, milliseconds) > 0;
  }
  void Run() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!stop_ && !Readable(listener_, 10)) {
      if (std::chrono::steady_clock::now() > deadline) return;
    }
    if (stop_) return;
    uint32_t address = 0;
    int32_t port = 0;
    const host::SocketHandle client = host::SocketAccept(listener_, &address, &port);
    if (client == host::kInvalidSocket) return;
    // Blocking mode lets the SSL calls wait for whole records instead of returning early with a
    // want-read result.
    host::SocketSetNonBlocking(client, false);
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, client);
    if (SSL_accept(ssl) == 1) {
      const host::SocketHandle plain = host::SocketOpen(false);
      if (host::SocketConnect(plain, 0x7F000001u, plainPort_) == host::ConnectStart::Connected) {
        Pass(ssl, client, plain, deadline);
      }
      host::SocketClose(plain);
    }
    SSL_free(ssl);
    host::SocketClose(client);
  }
  void Pass(SSL* ssl, int tlsFd, int plainFd, std::chrono::steady_clock::time_point deadline) {
    char bytes[16384];
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
      // Bytes OpenSSL has already decrypted are invisible to poll, so without SSL_pending they
      // could sit unread until the client sent more.
      if (SSL_pending(ssl) > 0 || Readable(tlsFd, 0)) {
        const int n = SSL_read(ssl, bytes, sizeof bytes);
        if (n <= 0) return;
        if (host::SocketSend(plainFd, bytes, n) != n) return;
      }
      // The 5 ms wait here paces the loop; the TLS side is polled without waiting.
      if (Readable(plainFd, 5)) {
        const int n = host::SocketReceive(plainFd, bytes, sizeof bytes);
        if (n <= 0) return;
        if (SSL_write(ssl, bytes, n) != n) return;
      }
    }
  }

  int32_t plainPort_;
  EVP_PKEY* key_ = nullptr;
  X509* cert_ = nullptr;
  SSL_CTX* context_ = nullptr;
  host::SocketHandle listener_ = host::kInvalidSocket;
  int32_t port_ = 0;
  // Written by the destroying thread and read by the relay thread, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace tls_test
