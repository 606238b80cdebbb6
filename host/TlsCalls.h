// The OpenSSL calls of the TLS sessions, opened at run time with the first session: libssl and
// libcrypto cost every process's start some 1.6 MB of resident relocated tables when linked, and
// most runs open no secure connection. The header's macros over SSL_ctrl, SSL_CTX_ctrl and the
// BIO flags are made through their calls here.
#pragma once
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace host {

struct TlsCalls {
  decltype(&::ERR_get_error) errGetError;
  decltype(&::ERR_error_string_n) errErrorStringN;
  decltype(&::ERR_clear_error) errClearError;
  decltype(&::X509_verify_cert_error_string) x509VerifyCertErrorString;
  decltype(&::X509_VERIFY_PARAM_set1_ip_asc) x509VerifyParamSet1IpAsc;
  decltype(&::BIO_clear_flags) bioClearFlags;
  decltype(&::BIO_set_flags) bioSetFlags;
  decltype(&::BIO_get_data) bioGetData;
  decltype(&::BIO_set_data) bioSetData;
  decltype(&::BIO_set_init) bioSetInit;
  decltype(&::BIO_new) bioNew;
  decltype(&::BIO_get_new_index) bioGetNewIndex;
  decltype(&::BIO_meth_new) bioMethNew;
  decltype(&::BIO_meth_set_write) bioMethSetWrite;
  decltype(&::BIO_meth_set_read) bioMethSetRead;
  decltype(&::BIO_meth_set_ctrl) bioMethSetCtrl;
  decltype(&::TLS_client_method) tlsClientMethod;
  decltype(&::SSL_CTX_new) ctxNew;
  decltype(&::SSL_CTX_free) ctxFree;
  decltype(&::SSL_CTX_ctrl) ctxCtrl;
  decltype(&::SSL_CTX_set_verify) ctxSetVerify;
  decltype(&::SSL_CTX_set_default_verify_paths) ctxSetDefaultVerifyPaths;
  decltype(&::SSL_new) sslNew;
  decltype(&::SSL_free) sslFree;
  decltype(&::SSL_ctrl) sslCtrl;
  decltype(&::SSL_set_bio) sslSetBio;
  decltype(&::SSL_get0_param) sslGet0Param;
  decltype(&::SSL_set1_host) sslSet1Host;
  decltype(&::SSL_set_connect_state) sslSetConnectState;
  decltype(&::SSL_do_handshake) sslDoHandshake;
  decltype(&::SSL_get_error) sslGetError;
  decltype(&::SSL_get_verify_result) sslGetVerifyResult;
  decltype(&::SSL_read) sslRead;
  decltype(&::SSL_write) sslWrite;
};

// Null when libssl or one of its calls is missing (said once on stderr: no secure connection
// opens). Loaded once and kept for the process.
const TlsCalls* LoadTls();

}  // namespace host
