// One battle frame (its Step and Draw, as the harness runs a frame on the default data) with the
// attack effects at work: one burst member in flight (each in turn, by the argument), the heavy
// hit effect, the ribbon layer and the fleet's three shards circling it; and the finale's frame in
// which the necromancer's picture bursts into its 3,766 pixels, each an instance of its own.
// Reports CPU per frame; the aim is under 2 ms.
#include <benchmark/benchmark.h>

#include "bench/BattleRun.h"
#include "runtime/Files/Object/Instance.h"
#include "bench/BenchIterations.h"

// The battle's picture events: User event 13 builds the picture, 14 bursts it into pixels.
void ksl_Object_obj_battle_Other_23(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_battle_Other_24(KVObjectBase* self, KVObjectBase* other);

namespace {

constexpr int32_t kMembers[] = {16, 19, 23, 45, 52, 53, 65, 74};  // the burst objects
constexpr int32_t kObjBattle = 77, kObjPixelPart = 59;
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
BENCHMARK(BM_BattleFrameWithoutEffects)->Unit(benchmark::kMicrosecond)->Iterations(kv_bench::Iterations(600));
BENCHMARK(BM_BattleFrameWithEffects)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond)->Iterations(kv_bench::Iterations(600));

// The burst's frame (argument 0): User event 14 makes a pixel of every coloured cell, then the
// frame runs their first Step and Draw; the previous burst's pixels are removed outside the
// timing. Argument 1: a frame with the whole picture in flight (a new burst, outside the timing,
// once a tenth of the pixels have left).
void BM_NecromancerBurstFrame(benchmark::State& state) {
  game_test::GameRun run;
  if (const char* failed = bench_battle::Enter(run)) {
    state.SkipWithError(failed);
    return;
  }
  CInstance* instance = run.Instances(kObjBattle).at(0);
  KVObjectBase* battle = reinterpret_cast<KVObjectBase*>(instance);
  ksl_Object_obj_battle_Other_23(battle, battle);
  game_test::CallBuiltin("variable_instance_set", {double(instance->id), "arr_necrodeath_init", true});
  const bool inFlight = state.range(0) == 1;
  constexpr size_t kPictureCells = 3766;
  size_t pixels = 0;
  for (auto _ : state) {
    if (!inFlight || pixels < kPictureCells * 9 / 10) {
      state.PauseTiming();
      game_test::CallBuiltin("instance_destroy", {kObjPixelPart});
      run.Frames(1);
      if (inFlight) ksl_Object_obj_battle_Other_24(battle, battle);
      state.ResumeTiming();
    }
    if (!inFlight) ksl_Object_obj_battle_Other_24(battle, battle);
    run.Frames(1);
    pixels = run.Instances(kObjPixelPart).size();
  }
  state.counters["pixels"] = double(pixels);
  if (!run.ScriptErrors().empty()) state.SkipWithError(run.ScriptErrors().front().c_str());
}
BENCHMARK(BM_NecromancerBurstFrame)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond)->Iterations(kv_bench::Iterations(200));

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
BENCHMARK(BM_Zone5RefreshFrame)->Unit(benchmark::kMicrosecond)->Iterations(kv_bench::Iterations(300));

}  // namespace
