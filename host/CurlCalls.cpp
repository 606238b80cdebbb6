#include "host/CurlCalls.h"

#include <dlfcn.h>

#include <cstdio>
#include <type_traits>

namespace host {

namespace {

// libcurl's ABI number, unchanged since 2006.
constexpr const char* kLibrary = "libcurl.so.4";

bool Load(CurlCalls* calls) {
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  const char* missing = library == nullptr ? kLibrary : nullptr;
  auto find = [&](auto* slot, const char* name) {
    if (missing != nullptr) return;
    *slot = reinterpret_cast<std::remove_pointer_t<decltype(slot)>>(dlsym(library, name));
    if (*slot == nullptr) missing = name;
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
  if (missing == nullptr) return true;
  const char* reason = dlerror();
  std::fprintf(stderr, "http: %s could not be loaded (%s): no request is sent\n", missing,
               reason != nullptr ? reason : "not found");
  return false;
}

}  // namespace

const CurlCalls* LoadCurl() {
  static CurlCalls calls{};
  static const bool loaded = Load(&calls);
  return loaded ? &calls : nullptr;
}

}  // namespace host
