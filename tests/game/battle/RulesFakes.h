// What the neighbouring areas answer in the tests of the battle rules: the items the hero holds
// (inv_count), the gem, the enemy's abilities; and recording fakes of the shine, the gem's wear
// and the item grants where a test only wants to see that they were asked for.
#pragma once
#include <map>

#include "tests/game/battle/BattleTestSupport.h"

namespace battle_test {

inline std::map<int32_t, int32_t> g_held;  // item id -> copies the hero holds
inline Value g_gem;                        // get_gem answers; undefined: no gem
inline bool g_one_hit_ability = false;     // enemy_has_ability(2)

inline RValue* HeldCount(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  const auto found = g_held.find(Value(args[0]).Int());
  return Answer(result, found == g_held.end() ? 0 : found->second);
}
inline RValue* Gem(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) { return Answer(result, g_gem); }
inline RValue* Ability(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  return Answer(result, g_one_hit_ability && Value(args[0]) == Value(2));
}
inline RValue* LoggedShine(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  CallLog_Record("set_icon_shine", argc, args);
  return Answer(result, Value());
}
inline RValue* LoggedWear(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  CallLog_Record("decrease_gem_dur", argc, args);
  return Answer(result, Value());
}
inline RValue* LoggedGrant(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  CallLog_Record("spawn_dice_from_item", argc, args);
  return Answer(result, -1);
}

class RulesRun : public BattleRun {
 protected:
  void SetUp() override {
    BattleRun::SetUp();
    if (!run) return;
    g_held.clear();
    g_gem = Value();
    g_one_hit_ability = false;
    run->OverrideScript("ksl_Script_inv_count", HeldCount);
    run->OverrideScript("ksl_Script_get_gem", Gem);
    run->OverrideScript("ksl_Script_enemy_has_ability", Ability);
    run->OverrideScript("ksl_Script_decrease_gem_dur", LoggedWear);
    run->SetGlobal("g_wounds", Array({0, 0}));
    run->SetGlobal("g_life", Array({3, 3}));
    run->SetGlobal("dmg_received", Array({0, 0}));
    run->SetGlobal("feather_used", false);
    run->SetGlobal("g_bait_tutorial", false);
    run->SetGlobal("g_current_quest", 2);
    run->SetGlobal("g_challenge_mode", false);
    run->SetGlobal("g_total_deaths", false);
    SetField(battleId, "shake_time", Array({0, 0}));
    SetField(battleId, "shake_time_max", 12);
    SetField(battleId, "magic_mirror_triggered", false);
    SetField(battleId, "artemis_passive_triggered", 0);
    SetField(battleId, "new_draft_time", 0);
  }
  // The shines asked for, as (item flag, id, side).
  std::vector<std::vector<double>> Shines() const {
    std::vector<std::vector<double>> out;
    for (const auto& call : CallsOf("set_icon_shine")) {
      std::vector<double> row;
      for (const Value& v : call.args) row.push_back(v.Kind() == KIND_BOOL ? double(v.Truth()) : v.Real());
      out.push_back(row);
    }
    return out;
  }
  // Element i of a one-index global table.
  Value Of(const char* global, int32_t i) const { return battle::At(Global(global), i); }
  double QueueSize() const { return game_test::CallBuiltin("ds_queue_size", {Global("g_new_draft_queue")}).Real(); }
};

}  // namespace battle_test
