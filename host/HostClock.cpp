#include "host/HostClock.h"

#include <cerrno>
#include <sys/prctl.h>
#include <time.h>

namespace host {

namespace {

// The slack the kernel may add to a thread's timer wake-ups (the default is 50 µs).
constexpr unsigned long kFineSlackNanos = 1000;

}  // namespace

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

void SleepUntilMicros(int64_t deadline) {
  thread_local bool fine = false;
  if (!fine) {
    prctl(PR_SET_TIMERSLACK, kFineSlackNanos, 0, 0, 0);
    fine = true;
  }
  if (deadline <= 0) return;
  const timespec at{time_t(deadline / 1000000), long((deadline % 1000000) * 1000)};
  // An absolute deadline: a signal's early return sleeps again to the same end.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

}  // namespace host
