// A run of the default data in the battle room with the run state a battle starts from, as the
// boot and the map leave it: the stat tables, both sides' names and pointers, the containers, the
// game controller and one battle controller (whose Create resets the battle state), made after
// that state in place of the room's own. The neighbouring areas answer what the test says: texts
// "T<id>", the size of the enemy's attack set, the dice that die_spawn makes.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/BattleState.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace battle_test {

using ksl::Value;

inline int32_t g_attacks_in_set = 7;  // get_enemy_number_of_attacks_in_set answers

inline RValue* Answer(RValue* result, Value value) { return ksl::Return(result, std::move(value)); }
inline RValue* Text(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  return Answer(result, ("T" + std::to_string(argc > 0 ? Value(args[0]).Int() : -1)).c_str());
}
// The effects the rules start are recorded instead of played (the effects' own tests play them).
#define BATTLE_TEST_LOGGED(name)                                                                      \
  inline RValue* Logged_##name(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) { \
    CallLog_Record(#name, argc, args);                                                                \
    return result;                                                                                    \
  }
BATTLE_TEST_LOGGED(vfx_create)
BATTLE_TEST_LOGGED(spawn_buff_num)
BATTLE_TEST_LOGGED(hicircle_set)
// The dice scripts, for the tests of the rules that only ask for dice (the dice's own tests run them).
BATTLE_TEST_LOGGED(die_spawn)
BATTLE_TEST_LOGGED(die_add)
BATTLE_TEST_LOGGED(die_delete)
BATTLE_TEST_LOGGED(die_anim)
BATTLE_TEST_LOGGED(dice_vfx_create)
// The enemy's decisions that the rules ask for (the enemies' own tests run them).
BATTLE_TEST_LOGGED(AI_aim)
BATTLE_TEST_LOGGED(AI_use_stamina)
BATTLE_TEST_LOGGED(AI_discard_die)
// The turn's scripts, for the tests of their callers (the turns' own tests run them).
BATTLE_TEST_LOGGED(clear_board)
BATTLE_TEST_LOGGED(new_draft)
BATTLE_TEST_LOGGED(set_draft_time)
BATTLE_TEST_LOGGED(create_status_effect)
inline RValue* AttacksInSet(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return Answer(result, g_attacks_in_set);
}

// A new instance of the object at (0, 0); answers its id.
inline Value Make(int32_t object) {
  // The first instance made after the start can share its id with the start room's (a runtime
  // fault): a plain instance without events takes it.
  constexpr int32_t kPlainObject = 14;
  if (game_test::CallBuiltin("instance_number", {kPlainObject}).Real() == 0) {
    game_test::CallBuiltin("instance_create_depth", {0, 0, 0, kPlainObject});
  }
  return game_test::CallBuiltin("instance_create_depth", {0, 0, 0, object});
}
inline Value Field(const Value& instance, const char* name) {
  return game_test::CallBuiltin("variable_instance_get", {instance, name});
}
inline void SetField(const Value& instance, const char* name, const Value& value) {
  game_test::CallBuiltin("variable_instance_set", {instance, name, value});
}
inline bool Exists(const Value& instance) { return game_test::CallBuiltin("instance_exists", {instance}).Truth(); }

inline Value Array(std::initializer_list<Value> values) {
  Value array = game_test::CallBuiltin("array_create", {int32_t(values.size()), 0});
  int32_t i = 0;
  for (const Value& v : values) game_test::CallBuiltin("array_set", {array, i++, v});
  return array;
}
inline Value Table(int32_t rows, int32_t columns, const Value& fill = 0) {
  Value table = game_test::CallBuiltin("array_create", {rows, 0});
  for (int32_t i = 0; i < rows; ++i) {
    game_test::CallBuiltin("array_set", {table, i, game_test::CallBuiltin("array_create", {columns, fill})});
  }
  return table;
}

class BattleRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    g_attacks_in_set = 7;
    // The battle controllers made before the run state is set (the room's own, and the fresh one
    // below) do not start their first draft: the rules' tests start from a battle between turns.
    HoldFirstDraft(true);
    run = std::make_unique<game_test::GameRun>(game_test::RunOptions{.room = battle::kBattleRoom});
    ASSERT_TRUE(run->Running()) << run->ConsoleText();    run->OverrideScript("ksl_Script_gtxt", Text);
    run->OverrideScript("ksl_Script_get_enemy_number_of_attacks_in_set", AttacksInSet);
    run->OverrideScript("ksl_Script_vfx_create", Logged_vfx_create);
    run->OverrideScript("ksl_Script_spawn_buff_num", Logged_spawn_buff_num);
    run->OverrideScript("ksl_Script_hicircle_set", Logged_hicircle_set);
    // The rules' tests follow what the battle asks of the controller's bubble, not its drawing.
    run->LogInsteadOf<"show_tooltip">();
    run->LogInsteadOf<"tooltip_clear">();
    run->LogInsteadOf<"draw_speech_bubble">();
    // The attack effects the rules start and the battle draws are recorded instead of played (the
    // effects' own tests play them).
    run->LogInsteadOf<"set_particles">();
    run->LogInsteadOf<"draw_attack_fx">();
    run->LogInsteadOf<"hfx_set">();
    run->LogInsteadOf<"hfx_draw">();
    run->LogInsteadOf<"draw_shard_fx">();
    run->LogInsteadOf<"draw_ailment_fx">();
    run->SetGlobal("g_inv_max_size", Array({30, 30, 7, 7, 7, 7, 3, 3, 3, 3}));
    run->SetGlobal("g_inv_size", Array({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    for (int32_t c = 0; c < 10; ++c) game_test::CallScript(Script("inv_init"), {c});
    run->SetGlobal("g_stat_value", Table(5, 2));
    run->SetGlobal("g_base_value", Table(5, 2));
    run->SetGlobal("g_stat_buff", Table(5, 2));
    run->SetGlobal("g_stat_debuff", Table(5, 2));
    run->SetGlobal("g_smith_buff", Table(4, 4));
    run->SetGlobal("g_wound_is_a_trap", Table(2, 60, false));
    run->SetGlobal("g_pointer", Array({1, 1, 0, 0}));
    run->SetGlobal("g_character_name", Array({"fleet", "slime"}));
    run->SetGlobal("g_impact_frame", Array({10, 0}));
    run->SetGlobal("g_character_class", 0);
    run->SetGlobal("g_starting_stamina", Array({10, 8, 6, 5}));
    run->SetGlobal("g_amsidian_used", Array({0, 0, 0, 0}));
    run->SetGlobal("characters_availability", Array({true, true, true, true}));
    run->SetGlobal("g_difficulty", 1);
    run->SetGlobal("g_ACC_tutorial", 0);
    run->SetGlobal("challenge", false);
    run->SetGlobal("dice_drafted", 0);
    // The fight's scene props, a list a game's start makes (the caves' scene draws them).
    run->SetGlobal("g_bg_object", game_test::CallBuiltin("ds_list_create", {}));
    // The room's creation code made instances already: the first id made after the start is still
    // taken by a plain instance (see Make).
    game_test::CallBuiltin("instance_create_depth", {0, 0, 0, 14});
    control = Make(battle::kObjControl);
    SetField(control, "max_buff_time", 11);
    SetField(control, "stat_buff_time", Table(5, 2));
    SetField(control, "stat_dir", Table(5, 2));
    // The room's own battle controller started before this state was set: a fresh one starts
    // from it instead.
    game_test::CallBuiltin("instance_destroy", {battle::kObjBattle});
    battleId = Make(battle::kObjBattle);
    SetField(battleId, "state", 0);
    SetField(battleId, "wait", 0);
    HoldFirstDraft(false);
    // The head-up panels have slid in: their widgets stand where they were made.
    SetField(battleId, "stats_time", 1);
    SetField(battleId, "wounds_time", 1);
    SetField(battleId, "shutters_played", true);  // and the room's opening shutters have passed
    ASSERT_EQ(run->Instances(battle::kObjBattle).size(), 1u);
    battleSelf = reinterpret_cast<KVObjectBase*>(run->Instances(battle::kObjBattle).at(0));
    // From here the rules' calls of the enemy's decisions are recorded.
    run->OverrideScript("ksl_Script_AI_aim", Logged_AI_aim);
    run->OverrideScript("ksl_Script_AI_use_stamina", Logged_AI_use_stamina);
    run->OverrideScript("ksl_Script_AI_discard_die", Logged_AI_discard_die);
  }
  void TearDown() override {
    HoldFirstDraft(false);  // when SetUp stopped early
    if (run && !run->ScriptErrors().empty()) ADD_FAILURE() << run->ScriptErrors().front();
  }

  // While on, a battle controller's Create neither starts the first draft nor adds its status
  // icons (the run state they read is set after the room's own controller starts).
  static void HoldFirstDraft(bool on) {
    CompiledGame_OverrideScript("ksl_Script_new_draft", on ? Logged_new_draft : nullptr);
    CompiledGame_OverrideScript("ksl_Script_create_status_effect", on ? Logged_create_status_effect : nullptr);
  }

  // The compiled script of that name; a missing one fails the test and calls a no-op.
  static CompiledScriptFunction Script(const char* name) { return game_test::ScriptNamed(name); }

  // A script of the battle rules, run on the battle controller as its callers run it.
  Value Battle(const char* name, std::initializer_list<Value> arguments) const {
    return game_test::CallScript(Script(name), arguments, battleSelf);
  }
  Value Global(const char* name) const { return run->Global(name); }
  Value Cell(const char* global, int32_t i, int32_t j) const { return battle::At(run->Global(global), i, j); }
  void SetCell(const char* global, int32_t i, int32_t j, const Value& value) {
    game_test::CallBuiltin("array_set", {battle::At(run->Global(global), i), j, value});
  }
  Value ControlCell(const char* field, int32_t stat, int32_t side) const {
    return battle::At(Field(control, field), stat, side);
  }
  // The calls of a stand-in, in order.
  std::vector<game_test::LoggedCall> CallsOf(const char* name) const {
    std::vector<game_test::LoggedCall> out;
    for (const game_test::LoggedCall& call : run->Calls()) {
      if (call.name == name) out.push_back(call);
    }
    return out;
  }

  std::unique_ptr<game_test::GameRun> run;
  Value control;
  Value battleId;
  KVObjectBase* battleSelf = nullptr;
};

}  // namespace battle_test
