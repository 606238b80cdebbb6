// One frame of the conversation box's Draw event on the default data, on the draw recorder as the
// game test harness runs it: a line of speaker 16, whose portrait wears a 300-row wave of light,
// and the finale's second panel with its 71 glow strips.
#include <benchmark/benchmark.h>

#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "bench/BenchIterations.h"

KV_FUNCTION(event_perform);

// with (box) event_perform(ev_draw, 0), as the draw pass raises it.
KV_LAMBDA(BenchDrawBox) {
  ksl.With(args[0], [&] { ksl.Call(f_event_perform, 8, 0); });
  return ksl::Value();
}

namespace {

constexpr int32_t kShadeConversation = 81;  // speaker 16's one line
constexpr int32_t kFinaleConversation = 62;

// A campaign's globals in the game's first room, where nothing else opens a conversation; true
// when it runs with no script error.
bool Start(game_test::GameRun& run) {
  if (!run.Running()) return false;
  run.Frames(1);
  game_test::CallScript(game_test::ScriptNamed("build_data"), {});
  game_test::CallScript(game_test::ScriptNamed("define_globals"), {});
  game_test::SetStartStatTable();
  run.SetGlobal("g_character_class", 0);
  return run.ScriptErrors().empty();
}

// The box of a conversation, opened and shown.
ksl::Value OpenShown(game_test::GameRun& run, int32_t conversation) {
  const ksl::Value box = game_test::CallScript(game_test::ScriptNamed("dialog_create"), {conversation});
  run.Frames(40);
  return box;
}

void DrawFrames(benchmark::State& state, game_test::GameRun& run, const ksl::Value& box) {
  for (auto _ : state) game_test::CallScript(BenchDrawBox, {box});
  if (!run.ScriptErrors().empty()) state.SkipWithError(run.ScriptErrors().front().c_str());
}

void BM_DialogueBoxWithTheWaveOfLight(benchmark::State& state) {
  game_test::GameRun run;
  if (!Start(run)) {
    state.SkipWithError("the default data did not start");
    return;
  }
  const ksl::Value box = OpenShown(run, kShadeConversation);
  if (!game_test::CallBuiltin("instance_exists", {box}).Truth()) {
    state.SkipWithError("the conversation did not open");
    return;
  }
  DrawFrames(state, run, box);
}
// A bounded count: the harness keeps every recorded draw.
BENCHMARK(BM_DialogueBoxWithTheWaveOfLight)->Unit(benchmark::kMicrosecond)->Iterations(kv_bench::Iterations(500));

void BM_DialogueFinalePanelStrips(benchmark::State& state) {
  game_test::GameRun run;
  if (!Start(run)) {
    state.SkipWithError("the default data did not start");
    return;
  }
  const ksl::Value box = OpenShown(run, kFinaleConversation);
  if (!game_test::CallBuiltin("instance_exists", {box}).Truth()) {
    state.SkipWithError("the conversation did not open");
    return;
  }
  game_test::CallBuiltin("variable_instance_set", {box, "finale_panel", 1});
  game_test::CallBuiltin("variable_instance_set", {box, "finale_panel_layering", 0});
  game_test::CallBuiltin("variable_instance_set", {box, "finale_panel_a", 1});
  DrawFrames(state, run, box);
}
BENCHMARK(BM_DialogueFinalePanelStrips)->Unit(benchmark::kMicrosecond)->Iterations(kv_bench::Iterations(2000));

}  // namespace
