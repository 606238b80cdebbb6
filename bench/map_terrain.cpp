// The map terrain's hot paths on two floors of the default data built through the map
// controller's own steps: the oasis (zone 1: rivers, deep floors) and the lava zone (zone 2, a
// volcano drawn into its structures). BM_TerrainPasses times the dressing's terrain passes (user
// event 0 on every deep floor, deep abyss, abyss and lava cell, in the dressing's order): each item
// one floor's passes. BM_TerrainDraw times one frame of the terrain's Draw events (every water,
// abyss and lava cell and every decoration) on the draw recorder as the harness runs it: each item
// one frame's draws.
#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/map/MapByMouse.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "bench/BenchIterations.h"

void ksl_Object_obj_water_Draw_0(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_abyss_Draw_0(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_lava_Draw_0(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_map_decoration_Draw_0(KVObjectBase* self, KVObjectBase* other);

KV_FUNCTION(event_user);
KV_LAMBDA(BenchRaiseFamily) {
  const ksl::Value n = args[1];
  ksl.With(args[0], [&] { ksl.Call(f_event_user, n); });
  return ksl::Value();
}

namespace {

constexpr int32_t kObjWater = 9, kObjLava = 25, kObjAbyss = 27, kObjDeepFloor = 48, kObjDeepAbyss = 49;
constexpr int32_t kObjDecoration = 51, kVolcano = 23;

// The zone's floor for a new game's hero; nullptr when it was built, else why not.
const char* BuildFloor(game_test::GameRun& run, int32_t zone) {
  if (!game_test::DefaultDataFileExists()) return "the default data is not built";
  if (!run.Running()) return "the game did not start";
  run.Frames(1);
  game_test::CallScript(game_test::ScriptNamed("define_globals"), {});
  game_test::SetStartStatTable();
  run.SetGlobal("g_character_class", 0);
  game_test::CallScript(game_test::ScriptNamed("select_character"), {0, false});
  if (zone == 2) game_test::CallBuiltin("array_set", {run.Global("g_structure_chance"), kVolcano, 100});
  if (!map_mouse::BuildAFloor(run, zone, zone == 2 ? 15 : 12)) return "the floor was not built";
  return nullptr;
}

void BM_TerrainPasses(benchmark::State& state) {
  game_test::GameRun run;
  if (const char* failed = BuildFloor(run, int32_t(state.range(0)))) {
    state.SkipWithError(failed);
    return;
  }
  for (auto _ : state) {
    for (int32_t family : {kObjDeepFloor, kObjDeepAbyss, kObjAbyss, kObjLava}) {
      game_test::CallScript(BenchRaiseFamily, {family, 0});
    }
  }
  state.counters["lava"] = double(run.Instances(kObjLava).size());
  state.counters["deep_floors"] = double(run.Instances(kObjDeepFloor).size());
  if (!run.ScriptErrors().empty()) state.SkipWithError(run.ScriptErrors().front().c_str());
}
BENCHMARK(BM_TerrainPasses)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_TerrainDraw(benchmark::State& state) {
  game_test::GameRun run;
  if (const char* failed = BuildFloor(run, int32_t(state.range(0)))) {
    state.SkipWithError(failed);
    return;
  }
  struct Drawn {
    KVObjectBase* self;
    void (*draw)(KVObjectBase*, KVObjectBase*);
  };
  std::vector<Drawn> cells;
  const std::pair<int32_t, void (*)(KVObjectBase*, KVObjectBase*)> kinds[] = {
      {kObjWater, ksl_Object_obj_water_Draw_0},
      {kObjAbyss, ksl_Object_obj_abyss_Draw_0},
      {kObjLava, ksl_Object_obj_lava_Draw_0},
      {kObjDecoration, ksl_Object_obj_map_decoration_Draw_0}};
  for (const auto& [object, draw] : kinds) {
    for (CInstance* i : run.Instances(object)) {
      if (i->object_index == object) cells.push_back({reinterpret_cast<KVObjectBase*>(i), draw});
    }
  }
  for (auto _ : state) {
    for (const Drawn& c : cells) c.draw(c.self, c.self);
  }
  state.counters["cells"] = double(cells.size());
  if (!run.ScriptErrors().empty()) state.SkipWithError(run.ScriptErrors().front().c_str());
}
// A bounded count: the harness keeps every recorded draw.
BENCHMARK(BM_TerrainDraw)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Iterations(kv_bench::Iterations(500));

}  // namespace
