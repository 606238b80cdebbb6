#include "host/HostEnv.h"

#include <cstdio>
#include <cstdlib>

namespace host {

const char* GetEnv(const char* name) { return name ? std::getenv(name) : nullptr; }

void SetEnv(const char* name, const char* value) {
  if (value != nullptr) setenv(name, value, 1);
  else unsetenv(name);
}

void Abort(const char* message) {
  if (message) {
    fputs(message, stderr);
    fflush(stderr);
  }
  std::abort();
}

}  // namespace host
