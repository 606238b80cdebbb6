// One battle frame (its Step and Draw, as the harness runs a frame on the default data) with the
// attack effects at work: one burst member in flight (each in turn, by the argument), the heavy
// hit effect, the ribbon layer and the fleet's three shards circling it. Reports CPU per frame;
// the aim is under 2 ms.
#include <benchmark/benchmark.h>

#include "bench/BattleRun.h"
#include "runtime/Files/Object/Instance.h"

namespace {

constexpr int32_t kMembers[] = {16, 19, 23, 45, 52, 53};  // the burst objects
constexpr int32_t kObjBg = 93;
constexpr int32_t kHeavyHit = 6, kRibbon = 2;

ksl::Value Pair(bool a, bool b) {
  ksl::Value pair = game_test::CallBuiltin("array_create", {2, 0});
  game_test::CallBuiltin("array_set", {pair, 0, a});
  game_test::CallBuiltin("array_set", {pair, 1, b});
  return pair;
}

// The battle frame with the effects (argument: the burst member), or, with `effects` false, the
// same frame with none of them, for the difference they make.
void RunBattleFrames(benchmark::State& state, bool effects) {
  game_test::GameRun run;
  if (const char* failed = bench_battle::Enter(run)) {
    state.SkipWithError(failed);
    return;
  }
  if (run.Instances(kObjBg).empty()) {
    state.SkipWithError("the battle has no scene background");
    return;
  }
  const int32_t member = effects ? kMembers[state.range(0)] : -1;
  run.SetGlobal("g_character_name", [] {
    ksl::Value names = game_test::CallBuiltin("array_create", {2, 0});
    game_test::CallBuiltin("array_set", {names, 0, "fleet"});
    game_test::CallBuiltin("array_set", {names, 1, "fleet"});
    return names;
  }());
  run.SetGlobal("g_current_zone", 0);
  for (const char* shard : {"drop_of_nourishment", "ember_of_destruction", "shield_of_courage"}) {
    run.SetGlobal(shard, Pair(false, true));
  }
  const ksl::Value bg = double(run.Instances(kObjBg).front()->id);
  const auto field = [&](const char* name) { return game_test::CallBuiltin("variable_instance_get", {bg, name}); };
  for (auto _ : state) {
    if (!effects) {
      run.Frames(1);
      continue;
    }
    if (run.Instances(member).empty()) game_test::CallBuiltin("instance_create_depth", {300, 170, 0, member});
    if (field("hfx_tween").Real() < 0) game_test::CallScript(game_test::ScriptNamed("hfx_set"), {kHeavyHit, 0});
    if (field("prt_dur").Real() <= 0) game_test::CallScript(game_test::ScriptNamed("set_particles"), {kRibbon, 1, 0});
    run.Frames(1);
  }
  if (!run.ScriptErrors().empty()) state.SkipWithError(run.ScriptErrors().front().c_str());
}
void BM_BattleFrameWithEffects(benchmark::State& state) { RunBattleFrames(state, true); }
void BM_BattleFrameWithoutEffects(benchmark::State& state) { RunBattleFrames(state, false); }
// A bounded count: the harness keeps every recorded draw.
BENCHMARK(BM_BattleFrameWithoutEffects)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_BattleFrameWithEffects)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond)->Iterations(600);

// A battle frame in the corruption zone on which both layer caches are redrawn (every shimmer
// row of layers 1 and 3 drawn into its cache) and the mist band crosses the middle layer: the
// zone's heaviest frame. The aim is under 2 ms as well.
void BM_Zone5RefreshFrame(benchmark::State& state) {
  game_test::GameRun run;
  if (const char* failed = bench_battle::Enter(run)) {
    state.SkipWithError(failed);
    return;
  }
  if (run.Instances(kObjBg).empty()) {
    state.SkipWithError("the battle has no scene background");
    return;
  }
  run.SetGlobal("g_current_zone", 5);
  run.Frames(1);
  const ksl::Value bg = double(run.Instances(kObjBg).front()->id);
  size_t lastFrame = 0;
  for (auto _ : state) {
    // Both caches due.
    game_test::CallBuiltin("variable_instance_set", {bg, "surf_layer_redraw_cooldown", game_test::CallBuiltin("array_create", {2, 0})});
    lastFrame = run.Draws().size();
    run.Frames(1);
  }
  int32_t rows = 0;
  for (size_t i = lastFrame; i < run.Draws().size(); ++i) rows += run.Draws()[i].record.sprite == 984 ? 1 : 0;
  if (rows < 2 * 360) state.SkipWithError("the layer caches were not redrawn on the frame");
  if (!run.ScriptErrors().empty()) state.SkipWithError(run.ScriptErrors().front().c_str());
}
BENCHMARK(BM_Zone5RefreshFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
