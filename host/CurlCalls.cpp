/*
 * Looks up the libcurl functions by name and stores them in a CurlCalls table, which LoadCurl
 * hands out through LoadedOnce.
 */
#include "host/CurlCalls.h"

#include "host/HostLibrary.h"

namespace host {

namespace {

// libcurl's ABI number, unchanged since 2006.
constexpr const char* kLibrary = "libcurl.so.4";

// Keep each name paired with its field: the field's type fixes the signature used for the call,
// and the compiler cannot check the string.
bool Load(CurlCalls* calls) {
  CallTableLoader loader(kLibrary);
  loader.Find(&calls->globalInit, "curl_global_init");
  loader.Find(&calls->easyInit, "curl_easy_init");
  loader.Find(&calls->easySetopt, "curl_easy_setopt");
  loader.Find(&calls->easyGetinfo, "curl_easy_getinfo");
  loader.Find(&calls->easyPerform, "curl_easy_perform");
  loader.Find(&calls->easyStrerror, "curl_easy_strerror");
  loader.Find(&calls->easyCleanup, "curl_easy_cleanup");
  loader.Find(&calls->slistAppend, "curl_slist_append");
  loader.Find(&calls->slistFreeAll, "curl_slist_free_all");
  return loader.Loaded("http", "no request is sent");
}

}  // namespace

const CurlCalls* LoadCurl() { return LoadedOnce<CurlCalls, Load>(); }

}  // namespace host
