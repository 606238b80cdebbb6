/*
 * Fills a table of pointers to OpenSSL functions at run time, so the TLS code calls through the
 * table and the program need not link the library. Each lookup pairs one member of TlsCalls with
 * the exported name whose signature that member has. The first call of LoadTls does the filling,
 * and later calls share its result.
 */
#include "host/TlsCalls.h"

#include "host/HostLibrary.h"

namespace host {

namespace {

// OpenSSL 3's ABI number; libcrypto's calls are found through libssl, which loads it.
constexpr const char* kLibrary = "libssl.so.3";

// A call added to TlsCalls needs its own lookup here, with the exact exported symbol as the
// string: the member's type comes from OpenSSL's header, but the compiler cannot check that the
// string names the same function. OpenSSL's macros have no symbol to find;
// SSL_set_tlsext_host_name, for one, expands to SSL_ctrl, so it is reached through sslCtrl.
bool Load(TlsCalls* calls) {
  CallTableLoader loader(kLibrary);
  loader.Find(&calls->errGetError, "ERR_get_error");
  loader.Find(&calls->errErrorStringN, "ERR_error_string_n");
  loader.Find(&calls->errClearError, "ERR_clear_error");
  loader.Find(&calls->x509VerifyCertErrorString, "X509_verify_cert_error_string");
  loader.Find(&calls->x509VerifyParamSet1IpAsc, "X509_VERIFY_PARAM_set1_ip_asc");
  loader.Find(&calls->bioClearFlags, "BIO_clear_flags");
  loader.Find(&calls->bioSetFlags, "BIO_set_flags");
  loader.Find(&calls->bioGetData, "BIO_get_data");
  loader.Find(&calls->bioSetData, "BIO_set_data");
  loader.Find(&calls->bioSetInit, "BIO_set_init");
  loader.Find(&calls->bioNew, "BIO_new");
  loader.Find(&calls->bioGetNewIndex, "BIO_get_new_index");
  loader.Find(&calls->bioMethNew, "BIO_meth_new");
  loader.Find(&calls->bioMethSetWrite, "BIO_meth_set_write");
  loader.Find(&calls->bioMethSetRead, "BIO_meth_set_read");
  loader.Find(&calls->bioMethSetCtrl, "BIO_meth_set_ctrl");
  loader.Find(&calls->tlsClientMethod, "TLS_client_method");
  loader.Find(&calls->ctxNew, "SSL_CTX_new");
  loader.Find(&calls->ctxFree, "SSL_CTX_free");
  loader.Find(&calls->ctxCtrl, "SSL_CTX_ctrl");
  loader.Find(&calls->ctxSetVerify, "SSL_CTX_set_verify");
  loader.Find(&calls->ctxSetDefaultVerifyPaths, "SSL_CTX_set_default_verify_paths");
  loader.Find(&calls->sslNew, "SSL_new");
  loader.Find(&calls->sslFree, "SSL_free");
  loader.Find(&calls->sslCtrl, "SSL_ctrl");
  loader.Find(&calls->sslSetBio, "SSL_set_bio");
  loader.Find(&calls->sslGet0Param, "SSL_get0_param");
  loader.Find(&calls->sslSet1Host, "SSL_set1_host");
  loader.Find(&calls->sslSetConnectState, "SSL_set_connect_state");
  loader.Find(&calls->sslDoHandshake, "SSL_do_handshake");
  loader.Find(&calls->sslGetError, "SSL_get_error");
  loader.Find(&calls->sslGetVerifyResult, "SSL_get_verify_result");
  loader.Find(&calls->sslRead, "SSL_read");
  loader.Find(&calls->sslWrite, "SSL_write");
  return loader.Loaded("tls", "no secure connection opens");
}

}  // namespace

const TlsCalls* LoadTls() { return LoadedOnce<TlsCalls, Load>(); }

}  // namespace host
