// The processor time of the whole process, its other threads (a software rasteriser's) with it.
#pragma once
#include <time.h>

namespace kv_bench {

inline double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

}  // namespace kv_bench
