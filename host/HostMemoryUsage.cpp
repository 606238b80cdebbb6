/*
 * Sums the process's anonymous memory from the text the kernel gives in /proc/self/status.
 */
#include "host/HostMemoryUsage.h"

#include <cstdio>
#include <cstring>

namespace host {

int64_t ProcessPrivateBytes() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  long long anonymous = -1;
  long long swapped = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    long long kilobytes;
    if (std::sscanf(line, "RssAnon: %lld kB", &kilobytes) == 1) anonymous = kilobytes;
    else if (std::sscanf(line, "VmSwap: %lld kB", &kilobytes) == 1) swapped = kilobytes;
  }
  std::fclose(status);
  // RssAnon 2000 kB and VmSwap 48 kB give 2097152; a missing VmSwap counts as 0.
  return anonymous < 0 ? -1 : (anonymous + swapped) * 1024;
}

}  // namespace host
