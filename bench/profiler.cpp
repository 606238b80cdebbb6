// A profiler marker pair on a hot path: with profiling off it is the flag test of the scope; with
// profiling on it is BeginMarker (two clock reads, a search of the current node's children, a
// push) and EndMarker (one clock read, one node).
#include <benchmark/benchmark.h>

#include "runtime/Files/Debug/Profiler.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/Timing.h"

namespace {

// Work the marker brackets, so that the off case is not folded away.
int64_t Work(int64_t value) {
  benchmark::DoNotOptimize(value);
  return value + 1;
}

void BM_MarkerPairProfilingOff(benchmark::State& state) {
  Timing_Init();
  LayoutGeneration2 = true;
  Profiler::Init(nullptr, 0);  // a normal run: initialised, off
  Profiler::StartFrame();
  int64_t value = 0;
  for (auto _ : state) {
    ProfilerMarkerScope scope(PROFILER_SPRITE_DRAW);
    value = Work(value);
  }
  Profiler::EndFrame();
  Profiler::Shutdown();
}
BENCHMARK(BM_MarkerPairProfilingOff);

void BM_MarkerPairProfilingOn(benchmark::State& state) {
  Timing_Init();
  LayoutGeneration2 = true;
  Profiler::Init(nullptr, 0);
  Profiler::SetEnabled(true);
  Profiler::StartFrame();
  Profiler::BeginStep();
  int64_t value = 0;
  for (auto _ : state) {
    ProfilerMarkerScope scope(PROFILER_SPRITE_DRAW);
    value = Work(value);
  }
  Profiler::EndStep();
  Profiler::EndFrame();
  Profiler::Shutdown();
}
BENCHMARK(BM_MarkerPairProfilingOn);

// The same work with no marker at all, for comparison with the off case.
void BM_NoMarker(benchmark::State& state) {
  int64_t value = 0;
  for (auto _ : state) value = Work(value);
}
BENCHMARK(BM_NoMarker);

}  // namespace
