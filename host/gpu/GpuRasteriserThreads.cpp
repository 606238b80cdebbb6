// The software rasteriser's thread count (GpuRasteriserThreads.h).
#include "host/gpu/GpuRasteriserThreads.h"

#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "host/HostEnv.h"

namespace host::gpu {

namespace {

// A thread for each 1280 x 360 texels, two at least: in a 960 x 540 window an active battle's
// costliest frames take the rasteriser some 21 ms of work, which two threads finish within a
// frame (13 ms on the wall; 23 to 27 with one).
constexpr int64_t kTexelsAThread = 1280 * 360;

int CoresOfThisProcess() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

}  // namespace

int SoftwareRasteriserThreads(int displayWidth, int displayHeight, int cores) {
  if (cores <= 1) return 0;
  const int64_t texels = int64_t(std::max(0, displayWidth)) * std::max(0, displayHeight);
  const int64_t wanted = (texels + kTexelsAThread - 1) / kTexelsAThread;
  return int(std::clamp<int64_t>(wanted, 2, cores));
}

void ChooseSoftwareRasteriserThreads(int largestDisplayWidth, int largestDisplayHeight) {
  const int threads = SoftwareRasteriserThreads(largestDisplayWidth, largestDisplayHeight, CoresOfThisProcess());
  SetOwnEnvDefault("LP_NUM_THREADS", std::to_string(threads).c_str());
}

}  // namespace host::gpu
