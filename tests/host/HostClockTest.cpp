#include "host/HostClock.h"

#include <gtest/gtest.h>

TEST(HostClock, MonotonicAndSleeps) {
  int64_t a = host::MonotonicMicros();
  host::SleepMicros(2000);
  int64_t b = host::MonotonicMicros();
  EXPECT_GE(b - a, 2000);
  host::SleepMicros(-1);  // returns at once
}
