// What the engine's precise frame wait costs: 60 Hz frames that do nothing but wait for the next
// one's due time (Timing_Wait, as the frame tick and bench_screens pace), for KV_BENCH_SECONDS
// (default 3). Reports cpu_us (the process's CPU per frame, all of it the wait's) and late_us
// (the median of how far past its due time a frame began). Pin it (taskset) and run it side by
// side with the previous build.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "runtime/Platform/Timing.h"

namespace {

double ProcessCpuMicros() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

void BM_PacedFrameWait(benchmark::State& state) {
  constexpr int64_t kPeriod = 1000000 / 60;
  const char* given = std::getenv("KV_BENCH_SECONDS");
  const double seconds = given && std::atof(given) > 0 ? std::atof(given) : 3.0;
  const int frames = int(seconds * 60);
  Timing_Init();
  std::vector<int64_t> late;
  late.reserve(size_t(frames));
  double cpu = 0;
  for (auto _ : state) {
    late.clear();
    const double before = ProcessCpuMicros();
    int64_t due = Timing_Time();
    for (int i = 0; i < frames; ++i) {
      due += kPeriod;
      Timing_Wait(due - Timing_Time(), true);
      late.push_back(Timing_Time() - due);
    }
    cpu = ProcessCpuMicros() - before;
  }
  std::sort(late.begin(), late.end());
  state.counters["cpu_us"] = cpu / double(frames);
  state.counters["late_us"] = double(late[late.size() / 2]);
}
BENCHMARK(BM_PacedFrameWait)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
