// What a game run's start and end cost: a run of the game test harness on the default data made
// and shut down, no frame run, as each game test case does before and after its own frames.
// Reported (nothing asserted): cpu_ms, the process's CPU per run, the page decoder's and the
// collector's threads included; start_ms and end_ms, the main thread's CPU in the start-up and in
// the shutdown. The first run of the process (the off-screen context, the programs compiled for
// it) is made before the timing.
#include <benchmark/benchmark.h>

#include <ctime>

#include "tests/game/harness/GameRun.h"
#include "bench/BenchIterations.h"

namespace {

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void BM_GameRunStartAndEnd(benchmark::State& state) {
  if (!game_test::DefaultDataFileExists()) {
    state.SkipWithError("the default data file is not built");
    return;
  }
  {
    game_test::GameRun first;
    if (!first.Running()) {
      state.SkipWithError("the run did not start");
      return;
    }
  }
  double start = 0, end = 0;
  const double before = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
  for (auto _ : state) {
    const double t0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    game_test::GameRun run;
    const double t1 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    run.Shutdown();
    const double t2 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    start += t1 - t0;
    end += t2 - t1;
  }
  const double runs = double(state.iterations());
  state.counters["cpu_ms"] = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - before) / runs;
  state.counters["start_ms"] = start / runs;
  state.counters["end_ms"] = end / runs;
}
BENCHMARK(BM_GameRunStartAndEnd)->Iterations(kv_bench::Iterations(20))->Unit(benchmark::kMillisecond);

}  // namespace
