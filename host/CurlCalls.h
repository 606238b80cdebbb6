// The libcurl calls of the HTTP requests, opened at run time with the first request: libcurl and
// the some twenty libraries it pulls in (TLS, LDAP, SSH, IDN) cost every process's start some
// 7 ms when linked, and most runs send no request.
#pragma once
#include <curl/curl.h>

namespace host {

// easySetopt is the plain variadic call, without the checks of the option's type that curl's
// header macro adds to a linked call: pass a long for a number, a curl_off_t for a _LARGE option.
struct CurlCalls {
  decltype(&::curl_global_init) globalInit;
  decltype(&::curl_easy_init) easyInit;
  decltype(&::curl_easy_setopt) easySetopt;
  decltype(&::curl_easy_getinfo) easyGetinfo;
  decltype(&::curl_easy_perform) easyPerform;
  decltype(&::curl_easy_strerror) easyStrerror;
  decltype(&::curl_easy_cleanup) easyCleanup;
  decltype(&::curl_slist_append) slistAppend;
  decltype(&::curl_slist_free_all) slistFreeAll;
};

// Null when libcurl or one of its calls is missing (said once on stderr: no request is sent).
// Loaded once and kept for the process; the caller serialises the first call.
const CurlCalls* LoadCurl();

}  // namespace host
