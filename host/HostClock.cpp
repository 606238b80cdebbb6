#include "host/HostClock.h"

#include <cerrno>
#include <time.h>

namespace host {

int64_t MonotonicMicros() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void SleepMicros(int64_t us) {
  if (us <= 0) return;
  timespec req{time_t(us / 1000000), long((us % 1000000) * 1000)};
  timespec rem;
  // Restart after signals so the caller always gets the whole sleep.
  while (nanosleep(&req, &rem) != 0 && errno == EINTR) req = rem;
}

}  // namespace host
