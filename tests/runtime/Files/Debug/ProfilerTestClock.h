// A fake clock for the profiler's tests: every read answers `now` and then moves it on by `step`
// (0: the clock stands still until a test moves it).
#pragma once
#include <cstdint>

#include "runtime/Files/Debug/Profiler.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/Timing.h"

namespace profiler_test {

struct Clock {
  int64_t now = 1000;
  int64_t step = 0;
};
inline Clock g_Clock;

inline int64_t Read() {
  const int64_t t = g_Clock.now;
  g_Clock.now += g_Clock.step;
  return t;
}

// Installs the fake clock and starts the profiler for `layoutGeneration2` data; profiling is
// switched on unless asked otherwise. Undone by End.
inline void Begin(bool layoutGeneration2, bool enabled = true, const char* file = nullptr,
                  int32_t interval = 0) {
  g_Clock = Clock{};
  g_ProfilerClock = Read;
  LayoutGeneration2 = layoutGeneration2;
  Profiler::Init(file, interval);
  if (enabled) Profiler::SetEnabled(true);
}
inline void End() {
  Profiler::Shutdown();
  g_ProfilerClock = Timing_Time;
  LayoutGeneration2 = false;
  g_ProfilerLastOverhead = 0;
}

}  // namespace profiler_test
