// One battle frame's framed panels: the panel drawer run for every button and life panel of the
// battle room (their body and caption, as their Draw events ask for them), on the draw recorder
// as the game test harness runs it on the default data.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BattleRun.h"
#include "bench/BenchIterations.h"

KV_DECLARE_SCRIPT(draw_tooltip);

namespace {

constexpr int32_t kObjHearts = 83;
constexpr int32_t kObjBtn = 84;

void BM_BattlePanels(benchmark::State& state) {
  game_test::GameRun run;
  if (const char* failed = bench_battle::Enter(run)) {
    state.SkipWithError(failed);
    return;
  }
  run.SetGlobal("g_battle_ui_visible", true);
  struct Panel {
    KVObjectBase* self;
    ksl::Value x, y, caption;
  };
  std::vector<Panel> panels;
  for (int32_t object : {kObjBtn, kObjHearts}) {
    for (CInstance* i : run.Instances(object)) {
      const ksl::Value text = run.Variable(i, "text");
      panels.push_back({reinterpret_cast<KVObjectBase*>(i), run.Variable(i, "x"), run.Variable(i, "y"),
                        text.IsUndefined() ? ksl::Value("") : text});
    }
  }
  if (panels.empty()) {
    state.SkipWithError("the battle made no buttons or life panels");
    return;
  }
  for (auto _ : state) {
    for (Panel& p : panels) game_test::CallScript(ksl_Script_draw_tooltip, {p.x, p.y, p.caption, "", 4}, p.self);
  }
  state.counters["panels"] = double(panels.size());
  if (!run.ScriptErrors().empty()) state.SkipWithError(run.ScriptErrors().front().c_str());
}
// A bounded count: the harness keeps every recorded draw.
BENCHMARK(BM_BattlePanels)->Unit(benchmark::kMicrosecond)->Iterations(kv_bench::Iterations(2000));

}  // namespace
