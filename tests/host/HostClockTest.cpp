#include "host/HostClock.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>

TEST(HostClock, MonotonicAndSleeps) {
  int64_t a = host::MonotonicMicros();
  host::SleepMicros(2000);
  int64_t b = host::MonotonicMicros();
  EXPECT_GE(b - a, 2000);
  host::SleepMicros(-1);  // returns at once
}

TEST(HostClock, SleepsUntilADeadline) {
  const int64_t deadline = host::MonotonicMicros() + 3000;
  host::SleepUntilMicros(deadline);
  EXPECT_GE(host::MonotonicMicros(), deadline);
  host::SleepUntilMicros(deadline);  // a deadline passed returns at once
  // The thread's timers wake within a microsecond's slack from then on.
  EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), 1000);
}
