#include "host/CurlCalls.h"

#include "host/HostLibrary.h"

namespace host {

namespace {

// libcurl's ABI number, unchanged since 2006.
constexpr const char* kLibrary = "libcurl.so.4";

bool Load(CurlCalls* calls) {
  Library* library = LoadLibrary(kLibrary, nullptr, 0);
  const char* missing = library == nullptr ? kLibrary : nullptr;
  auto find = [&](auto** slot, const char* name) {
    if (missing == nullptr && !FindCall(library, name, slot)) missing = name;
  };
  find(&calls->globalInit, "curl_global_init");
  find(&calls->easyInit, "curl_easy_init");
  find(&calls->easySetopt, "curl_easy_setopt");
  find(&calls->easyGetinfo, "curl_easy_getinfo");
  find(&calls->easyPerform, "curl_easy_perform");
  find(&calls->easyStrerror, "curl_easy_strerror");
  find(&calls->easyCleanup, "curl_easy_cleanup");
  find(&calls->slistAppend, "curl_slist_append");
  find(&calls->slistFreeAll, "curl_slist_free_all");
  return missing == nullptr || SayNotLoaded("http", missing, "no request is sent");
}

}  // namespace

const CurlCalls* LoadCurl() {
  static CurlCalls calls{};
  static const bool loaded = Load(&calls);
  return loaded ? &calls : nullptr;
}

}  // namespace host
