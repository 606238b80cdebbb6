// A battle set for the attack scripts: both sides' attack slot tables, the body, the turn's
// switches, a background, the room's particle controller, and recording fakes of the effects and
// item removals the attacks start (their own areas test them), with the slots that
// inv_count_type answers by item type.
#pragma once
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "game/battle/AttackRules.h"
#include "tests/game/battle/RulesFakes.h"

namespace battle_test {

using namespace battle;

inline std::map<int32_t, int32_t> g_found;  // item type -> slot inv_count_type answers (else -1)

BATTLE_TEST_LOGGED(set_screenshake)
BATTLE_TEST_LOGGED(spawn_damage_num)
BATTLE_TEST_LOGGED(attack_vfx_create)
BATTLE_TEST_LOGGED(item_consume)
BATTLE_TEST_LOGGED(item_delete)
BATTLE_TEST_LOGGED(inv_delete)
BATTLE_TEST_LOGGED(inv_push_starting_weapon)
BATTLE_TEST_LOGGED(debuff_push)

// A combatant's frame lengths as set_anim_state lays them out: 110 frames, these first.
inline Value FrameLengths(std::initializer_list<int32_t> first) {
  Value row = game_test::CallBuiltin("array_create", {110, 6});
  int32_t i = 0;
  for (int32_t steps : first) game_test::CallBuiltin("array_set", {row, i++, steps});
  return row;
}

inline RValue* FoundType(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  CallLog_Record("inv_count_type", argc, args);
  const auto found = g_found.find(Value(args[0]).Int());
  return Answer(result, found == g_found.end() ? -1 : found->second);
}

class AttackRun : public RulesRun {
 protected:
  void SetUp() override {
    RulesRun::SetUp();
    if (!run) return;
    g_found.clear();
    run->SetGlobal("g_character_name", Array({"fleet", "weasel"}));
    run->OverrideScript("ksl_Script_set_icon_shine", LoggedShine);
    run->OverrideScript("ksl_Script_spawn_dice_from_item", LoggedGrant);
    run->OverrideScript("ksl_Script_set_screenshake", Logged_set_screenshake);
    run->OverrideScript("ksl_Script_spawn_damage_num", Logged_spawn_damage_num);
    run->OverrideScript("ksl_Script_dice_vfx_create", Logged_dice_vfx_create);
    run->OverrideScript("ksl_Script_attack_vfx_create", Logged_attack_vfx_create);
    run->OverrideScript("ksl_Script_item_consume", Logged_item_consume);
    run->OverrideScript("ksl_Script_item_delete", Logged_item_delete);
    run->OverrideScript("ksl_Script_inv_delete", Logged_inv_delete);
    run->OverrideScript("ksl_Script_inv_push_starting_weapon", Logged_inv_push_starting_weapon);
    run->OverrideScript("ksl_Script_inv_count_type", FoundType);
    for (const char* table : {"g_wound_id", "g_wound_damage", "g_wound_duration", "g_wound_is_a_tech"}) {
      run->SetGlobal(table, Table(2, 60));
    }
    run->SetGlobal("g_wound_should_connect", Table(2, 60, true));
    run->SetGlobal("g_wound_is_a_trap", Table(2, 60, false));
    run->SetGlobal("g_body", Table(60, 2));
    run->SetGlobal("g_attack_number", Array({3, 3}));
    run->SetGlobal("fastest_player", 0);
    run->SetGlobal("dodge", false);
    run->SetGlobal("apply_slade_dodge", false);
    run->SetGlobal("g_enemy_ability", -1);
    run->SetGlobal("g_gold", 0);
    run->SetGlobal("g_gold_robbed", 0);
    run->SetGlobal("g_pause_setting", false);
    run->SetGlobal("attack_result", "");
    run->SetGlobal("attack_buff", false);
    run->SetGlobal("greed_attack_result_first_call", true);
    run->SetGlobal("greed_attack_result_calculate_effect", false);
    run->SetGlobal("greed_attack_result_apply_effect", false);
    run->SetGlobal("g_impact_frame", Array({2, 1}));
    // Frame lengths: the hero's first three frames take 5 + 6 + 7, the enemy's two 4 + 4; the
    // rest take the standard 6 steps, over as many frames as set_anim_state lays out (the
    // battle's Draw reads the length of whatever frame a combatant has reached).
    SetField(battleId, "current_frame_length", Array({FrameLengths({5, 6, 7, 8}), FrameLengths({4, 4, 9, 9})}));
    SetField(battleId, "buff_used", Array({false, false}));
    SetField(battleId, "used_sta_this_turn", Array({false, false}));
    SetField(battleId, "tech_used", Array({false, false}));
    SetField(battleId, "stun_spawn", Array({false, false}));
    SetField(battleId, "turn_extend", 30);
    SetField(battleId, "turn_extend_def", 30);
    SetField(battleId, "pirate_hook_activated", 0);
    if (run->Instances(kObjBg).empty()) Make(kObjBg);
    bg = Value(game_test::CallBuiltin("instance_find", {kObjBg, 0}));
    SetField(bg, "buf_alpha_def", 0.25);
    // The battle room's own particle controller: its events choose each burst.
    fx = Value(game_test::CallBuiltin("instance_find", {kObjFxController, 0}));
  }

  // The side's slot `slot` holds the attack: id, damage, duration and flags.
  struct Slot {
    int32_t id = 0, damage = 1, duration = 2;
    bool connects = true, trap = false, tech = false;
  };
  void Arm(int32_t side, int32_t slot, const Slot& s) {
    game_test::CallBuiltin("array_set", {Global("g_pointer"), side, slot});
    SetCell("g_wound_id", side, slot, s.id);
    SetCell("g_wound_damage", side, slot, s.damage);
    SetCell("g_wound_duration", side, slot, s.duration);
    SetCell("g_wound_should_connect", side, slot, s.connects);
    SetCell("g_wound_is_a_trap", side, slot, s.trap);
    SetCell("g_wound_is_a_tech", side, slot, s.tech);
  }
  // The raw stats of a side: ATK, DEF, ACC, SPD, STA.
  void Stats(int32_t side, std::initializer_list<int32_t> values) {
    int32_t stat = 0;
    for (int32_t v : values) SetCell("g_stat_value", stat++, side, v);
  }
  // The names of the calls in the log, from position `from` on, of those names only.
  std::vector<std::string> Sequence(std::initializer_list<const char*> names, size_t from = 0) const {
    std::vector<std::string> out;
    const auto& calls = run->Calls();
    for (size_t i = from; i < calls.size(); ++i) {
      for (const char* name : names) {
        if (calls[i].name == name) out.push_back(calls[i].name);
      }
    }
    return out;
  }
  // The numbers of one call's arguments.
  static std::vector<double> Numbers(const game_test::LoggedCall& call) {
    std::vector<double> out;
    for (const Value& v : call.args) {
      out.push_back(v.Kind() == KIND_BOOL ? double(v.Truth()) : v.IsNumber() ? v.Real() : -999);
    }
    return out;
  }
  std::vector<std::vector<double>> NumbersOf(const char* name) const {
    std::vector<std::vector<double>> out;
    for (const auto& call : CallsOf(name)) out.push_back(Numbers(call));
    return out;
  }
  bool Traced(const std::string& line) const {
    for (const std::string& m : run->DebugMessages()) {
      if (m == line) return true;
    }
    return false;
  }
  std::string Result() const { return Global("attack_result").Text(); }
  // alarm_set run by the game controller.
  void SetControlAlarm(int32_t alarm, int32_t steps) {
    int32_t id = -1;
    BuiltinFunctionHandler handler = nullptr;
    ASSERT_TRUE(Function_FindByName("alarm_set", &id));
    Function_GetEntry(id, nullptr, &handler, nullptr);
    Value values[2] = {alarm, steps};
    Value result;
    auto* self = reinterpret_cast<KVObjectBase*>(run->Instances(kObjControl).at(0));
    handler(result.Raw(), self, self, 2, values[0].Raw());
  }
  int32_t ControlAlarm(int32_t alarm) const { return run->Alarm(run->Instances(kObjControl).at(0), alarm); }

  Value bg;
  Value fx;
};

}  // namespace battle_test
