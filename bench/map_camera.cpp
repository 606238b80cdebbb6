// The map camera while the view pans: set_camera on the map controller, one call per step of a
// pan across the floor, with the controller's bar buttons and a strip of 20 item slots as the
// screen elements it puts back, on the default data with the map room entered through the game
// test harness.
#include <benchmark/benchmark.h>

#include "bench/MapRoomRun.h"

namespace {

using map_bench::Script;

constexpr int32_t kObjInvBtn = 90;
constexpr int32_t kSlots = 20;
constexpr double kRight = 3000, kBottom = 2000;

void Set(const ksl::Value& instance, const char* field, const ksl::Value& value) {
  game_test::CallBuiltin("variable_instance_set", {instance, field, value});
}

void BM_SetCameraWhileThePanRuns(benchmark::State& state) {
  game_test::GameRun run;
  KVObjectBase* map = map_bench::EnterTheMap(run, state);
  if (map == nullptr) return;
  run.SetGlobal("g_max_scroll_right", kRight);
  run.SetGlobal("g_max_scroll_bottom", kBottom);
  for (int32_t i = 0; i < kSlots; ++i) {
    const ksl::Value slot = Script("instance_create", {20 + 22 * i, 240, kObjInvBtn});
    Set(slot, "alignment", 2);
    Set(slot, "xstart", 20 + 22 * i);
    Set(slot, "ystart", 240);
  }
  run.Frames(1);
  const auto elements = int64_t(run.Instances(84).size() + run.Instances(kObjInvBtn).size());
  double x = 0, y = 0;
  for (auto _ : state) {
    x = x + 6 > kRight ? 0 : x + 6;
    y = y + 4 > kBottom ? 0 : y + 4;
    Script("set_camera", {x, y}, map);
  }
  state.SetItemsProcessed(state.iterations() * elements);
  state.counters["elements"] = double(elements);
}
BENCHMARK(BM_SetCameraWhileThePanRuns)->Unit(benchmark::kMicrosecond);

}  // namespace
