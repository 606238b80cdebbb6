// The software rasteriser's thread count (GpuRasteriserThreads.h).
#include "host/gpu/GpuRasteriserThreads.h"

#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "host/HostEnv.h"

namespace host::gpu {

namespace {

// The texels one thread keeps at 60 frames a second with room to spare: full screen at 1920 x
// 1080 the busiest screens' slowest frames take it some 9 ms, and three threads cost more.
constexpr int64_t kTexelsAThread = 1920 * 1080;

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
  return int(std::clamp<int64_t>(wanted, 1, cores));
}

void ChooseSoftwareRasteriserThreads(int largestDisplayWidth, int largestDisplayHeight) {
  if (GetEnv("LP_NUM_THREADS")) return;
  const int threads = SoftwareRasteriserThreads(largestDisplayWidth, largestDisplayHeight, CoresOfThisProcess());
  SetOwnEnvDefault("LP_NUM_THREADS", std::to_string(threads).c_str());
}

}  // namespace host::gpu
