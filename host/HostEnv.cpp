#include "host/HostEnv.h"

#include <cstdio>
#include <cstdlib>

namespace host {

const char* GetEnv(const char* name) { return name ? std::getenv(name) : nullptr; }

void Abort(const char* message) {
  if (message) {
    fputs(message, stderr);
    fflush(stderr);
  }
  std::abort();
}

}  // namespace host
