// One battle frame of the battle controller's drawing: its Draw Begin (the marquee surfaces),
// Draw (both combatants, their shadows and traps, the name plates) and Draw End (the attack
// banner, a damage number, the passives' countdown) with 12 dice and 8 wound buttons in the room,
// on the draw recorder as the game test harness runs it on the default data.
#include <benchmark/benchmark.h>

#include "bench/BattleRun.h"
#include "tests/game/battle/BattleDrawSupport.h"
#include "bench/BenchIterations.h"

namespace {

using battle_test::Array;
using battle_test::SetField;

void BM_BattleFrameDrawing(benchmark::State& state) {
  game_test::GameRun run;
  if (const char* failed = bench_battle::Enter(run)) {
    state.SkipWithError(failed);
    return;
  }
  if (run.Instances(battle::kObjBattle).empty()) {
    state.SkipWithError("the battle made no battle controller");
    return;
  }
  KVObjectBase* battle = reinterpret_cast<KVObjectBase*>(run.Instances(battle::kObjBattle).front());
  const ksl::Value id = double(run.Instances(battle::kObjBattle).front()->id);
  battle_test::SetDrawState(id);
  run.SetGlobal("g_battle_ui_visible", true);
  run.SetGlobal("DIP_battle_hud_qol", true);
  run.SetGlobal("DIP_battle_names", true);
  run.SetGlobal("g_character_name", Array({"fleet", "slime"}));
  SetField(id, "hud_names_wait", 0);
  SetField(id, "hud_names_a", 1);
  SetField(id, "enemy_trap_frame", 2);
  for (int32_t i = 0; i < 12; ++i) battle_test::Make(battle::kObjDie);
  for (int32_t i = 0; i < 8; ++i) {
    const ksl::Value button = battle_test::Make(battle::kObjWoundBtn);
    SetField(button, "alignment", i % 2);
    SetField(button, "type", i / 2);
  }
  for (auto _ : state) {
    SetField(id, "hud_attack_id", 3);
    SetField(id, "hud_attack_time", 1);
    SetField(id, "hud_damage_val", Array({4, -1}));
    SetField(id, "hud_damage_time", Array({1, 0}));
    ksl_Object_obj_battle_Draw_72(battle, battle);
    ksl_Object_obj_battle_Draw_0(battle, battle);
    ksl_Object_obj_battle_Draw_73(battle, battle);
  }
  if (!run.ScriptErrors().empty()) state.SkipWithError(run.ScriptErrors().front().c_str());
}
// A bounded count: the harness keeps every recorded draw.
BENCHMARK(BM_BattleFrameDrawing)->Unit(benchmark::kMicrosecond)->Iterations(kv_bench::Iterations(2000));

}  // namespace
