/*
 * Thin layer over dlopen, dlsym and dlclose, in which the opaque Library pointer is the dlopen
 * handle itself and owns no storage of its own.
 */
#include "host/HostLibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace host {

Library* LoadLibrary(const char* path, char* error, size_t capacity) {
  // RTLD_NOW resolves the library's undefined symbols here, so a missing one fails the load and
  // not a later call.
  void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr && error != nullptr && capacity > 0) {
    const char* reason = dlerror();
    std::snprintf(error, capacity, "%s", reason != nullptr ? reason : "unknown error");
  }
  return static_cast<Library*>(handle);
}

void* FindSymbol(Library* library, const char* name) {
  return library != nullptr ? dlsym(library, name) : nullptr;
}

void FreeLibrary(Library* library) {
  if (library != nullptr) dlclose(library);
}

bool SayNotLoaded(const char* area, const char* what, const char* without) {
  const char* reason = dlerror();
  std::fprintf(stderr, "%s: %s could not be loaded (%s): %s\n", area, what,
               reason != nullptr ? reason : "not found", without);
  return false;
}

}  // namespace host
