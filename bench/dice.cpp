// The dice of a battle, each frame: the Step and the Draw of 12 dice (six in the tray, six in
// the nest rows, one of each hovered by the pointer) over the battle's 8 nests, on the default
// data with a battle entered from a campaign through the game test harness. The draws go to a recorder
// that only counts them, as the game's recorder backend does in a test.
#include <benchmark/benchmark.h>

#include "bench/BattleRun.h"
#include "runtime/Files/Graphics/DrawRecorder.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace {

constexpr int32_t kObjDie = 81, kObjNest = 82;
constexpr int32_t kStepEvent = 3, kDrawEvent = 8;

KV_FUNCTION(event_perform);

// One frame of the dice: every die's Step, then its Draw, dispatched as the frame dispatches them
// (so that the die's Step reaches its parent's).
KV_LAMBDA(DiceFrame) {
  ksl.With(kObjDie, [&] {
    ksl.Call(f_event_perform, kStepEvent, 0);
    ksl.Call(f_event_perform, kDrawEvent, 0);
  });
  return ksl::Value();
}
constexpr int32_t kDice = 12;

struct CountingSink : DrawRecordSink {
  void Drew(const DrawRecord&) override { ++draws; }
  int64_t draws = 0;
};

void Set(const ksl::Value& instance, const char* field, const ksl::Value& value) {
  game_test::CallBuiltin("variable_instance_set", {instance, field, value});
}

void BM_DiceStepAndDraw(benchmark::State& state) {
  game_test::GameRun run;
  if (const char* failed = bench_battle::Enter(run)) {
    state.SkipWithError(failed);
    return;
  }
  run.SetGlobal("g_battle_ui_visible", true);
  run.SetGlobal("g_paused", false);
  for (const char* flag : {"relocate", "can", "can_discard", "challenge"}) run.SetGlobal(flag, false);
  for (int32_t i = 0; i < kDice; ++i) {
    const bool inTray = i < kDice / 2;
    const ksl::Value die = game_test::CallBuiltin("instance_create_depth", {20 + 17 * (i % 6), inTray ? 150 : 37, 0, kObjDie});
    Set(die, "color", i % 6);
    Set(die, "value", 1 + i % 6);
    Set(die, "nest", inTray ? -1 : 1);
  }
  if (run.Instances(kObjNest).size() < 8) {
    state.SkipWithError("the battle made no nests");
    return;
  }
  run.MouseMove(24, 154);
  run.Frames(1);
  const size_t dice = run.Instances(kObjDie).size();
  CountingSink sink;
  DrawRecordSink* const saved = g_DrawRecordSink;
  g_DrawRecordSink = &sink;
  for (auto _ : state) game_test::CallScript(DiceFrame, {});
  g_DrawRecordSink = saved;
  state.SetItemsProcessed(state.iterations() * int64_t(dice));
  state.counters["draws_per_frame"] = double(sink.draws) / double(state.iterations());
}
BENCHMARK(BM_DiceStepAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
