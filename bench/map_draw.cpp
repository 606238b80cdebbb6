// One frame of the map: a generated caves floor with every room lit, the pointer resting on a
// room's floor so its outline is drawn, the structures and the hero figure drawing themselves and
// the lighting laying its darkness, on the default data through the game test harness.
#include <benchmark/benchmark.h>

#include "bench/MapRoomRun.h"
#include "runtime/Files/Object/Instance.h"

namespace {

using map_bench::Script;

constexpr int32_t kObjRoom = 66, kObjFloor = 61;

void BM_OneMapFrame(benchmark::State& state) {
  game_test::GameRun run;
  KVObjectBase* map = map_bench::EnterTheMap(run, state);
  if (map == nullptr) return;
  run.SetGlobal("g_dungeon_floor", 1);
  run.SetGlobal("g_current_seed", 1234);
  run.SetGlobal("g_quick_save", false);
  run.SetGlobal("g_shop_size", 3);
  Script("generate_floor", {true}, map);
  for (int32_t i = 0; i < 4000 && run.Global("g_fgeneration_phase").Real() != 0; ++i) run.Frames(1);
  for (CInstance* room : run.Instances(kObjRoom)) Script("light_room", {game_test::CallBuiltin("real", {ksl::Value(room->id)})});
  run.Frames(60);
  for (CInstance* tile : run.Instances(kObjFloor)) {
    if (tile->object_index != kObjFloor) continue;
    run.MouseMove(int32_t(tile->x) + 12, int32_t(tile->y) + 12);
    break;
  }
  run.Frames(2);
  for (auto _ : state) run.Frames(1);
  state.counters["rooms"] = double(run.Instances(kObjRoom).size());
}
BENCHMARK(BM_OneMapFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
