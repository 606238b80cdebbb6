// The localised text lookup as the screens make it, many times in every frame's drawing: a text
// by its id alone, and a text with its placeholders filled. The run is the game on its default
// data (its English texts loaded), started through the game test harness.
#include <benchmark/benchmark.h>

#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

KV_DECLARE_SCRIPT(gtxt);

namespace {

constexpr int32_t kLookups = 500;

void BM_TextById(benchmark::State& state) {
  game_test::GameRun run;
  if (!run.Running()) {
    state.SkipWithError("the default data did not start");
    return;
  }
  run.SetGlobal("g_gamepad_mode_enabled", false);
  for (auto _ : state) {
    for (int32_t i = 0; i < kLookups; ++i) benchmark::DoNotOptimize(game_test::CallScript(ksl_Script_gtxt, {1 + i % 5}));
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_TextById)->Unit(benchmark::kMicrosecond);

void BM_TextWithValues(benchmark::State& state) {
  game_test::GameRun run;
  if (!run.Running()) {
    state.SkipWithError("the default data did not start");
    return;
  }
  for (auto _ : state) {
    for (int32_t i = 0; i < kLookups; ++i) benchmark::DoNotOptimize(game_test::CallScript(ksl_Script_gtxt, {5120, i, "x"}));
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_TextWithValues)->Unit(benchmark::kMicrosecond);

}  // namespace
