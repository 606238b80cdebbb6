// The dice on a battle run: fresh nest lists, dice made as the game makes them, the dice scripts
// and the die's events run on a die, and the nest lists read back.
#pragma once
#include <initializer_list>
#include <vector>

#include "tests/game/battle/RulesFakes.h"

// The die's events, called straight on a die (the alarms' and user events' compiled functions).
#define DICE_TEST_EVENT(event, n) void ksl_Object_obj_die_##event##_##n(KVObjectBase* self, KVObjectBase* other);
DICE_TEST_EVENT(Alarm, 4)
DICE_TEST_EVENT(Alarm, 5)
DICE_TEST_EVENT(Alarm, 6)
DICE_TEST_EVENT(Alarm, 7)
#undef DICE_TEST_EVENT

// A user event raised on the die as the game raises it (event_user, so that the parent's handler
// is reachable): the script form, run with the die as self.
KV_FUNCTION(event_user);
KV_LAMBDA(DiceTestUserEvent) {
  ksl.Call(f_event_user, args[0]);
  return ksl::Value();
}

namespace battle_test {

inline Value g_lock_colour;  // get_digger_lock_color answers
inline bool g_reroll_wound = false;  // has_wound(1, 1) answers

inline RValue* LockColour(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  CallLog_Record("get_digger_lock_color", argc, args);
  return Answer(result, g_lock_colour);
}
inline RValue* RerollWound(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  return Answer(result, g_reroll_wound && Value(args[0]) == Value(1) && Value(args[1]) == Value(1));
}

class DiceRun : public RulesRun {
 protected:
  void SetUp() override {
    RulesRun::SetUp();
    if (!run) return;
    g_lock_colour = Value();
    g_reroll_wound = false;
    run->OverrideScript("ksl_Script_get_digger_lock_color", LockColour);
    run->OverrideScript("ksl_Script_has_wound", RerollWound);
    run->OverrideScript("ksl_Script_set_icon_shine", LoggedShine);
    run->OverrideScript("ksl_Script_spawn_dice_from_item", LoggedGrant);
    for (const char* flag : {"all_yellow", "g_pink_dice_tip", "g_greed_trading", "can", "relocate", "g_paused",
                             "g_gamepad_mode_enabled", "challenge_rerolls"}) {
      run->SetGlobal(flag, false);
    }
    run->SetGlobal("g_tutorial_progression", 0);
    run->SetGlobal("g_bait_tutorial", 0);
    run->SetGlobal("g_current_quest", 1);
    run->SetGlobal("g_enemy_ability", 0);
    run->SetGlobal("g_stamina", Table(4, 2));
    SetField(control, "die_picked_time", Table(4, 2));
    SetField(control, "max_die_picked_time", 8);
    // The combatants hold their frames: no idle ends and draws an idle of its own from the
    // generator the tests script (the battle's Step runs its animations every frame). The enemy
    // is one whose pictures the data holds (a combatant without frames ends its idle every step).
    run->SetGlobal("g_character_name", Array({"fleet", "weasel"}));
    SetField(battleId, "current_frame_length", Table(2, 110, 1e10));
    SetField(battleId, "current_delay", Array({0, 0}));
    NewNests();
  }

  // Eight new empty nest lists.
  void NewNests() {
    Value nests = Table(4, 2);
    for (int32_t n = 0; n < 4; ++n) {
      for (int32_t side = 0; side < 2; ++side) {
        game_test::CallBuiltin("array_set", {battle::At(nests, n), side, game_test::CallBuiltin("ds_list_create", {})});
      }
    }
    run->SetGlobal("g_stat", nests);
  }
  // The entries of a nest list.
  std::vector<double> Nest(int32_t nest, int32_t side) const {
    const Value list = Cell("g_stat", nest, side);
    std::vector<double> out;
    const int32_t n = game_test::CallBuiltin("ds_list_size", {list}).Int();
    for (int32_t i = 0; i < n; ++i) out.push_back(game_test::CallBuiltin("ds_list_find_value", {list, i}).Real());
    return out;
  }
  // A new die, its Create run, with these fields.
  Value Die(int32_t side, int32_t colour, int32_t value) {
    const Value die = Make(battle::kObjDie);
    SetField(die, "alignment", side);
    SetField(die, "color", colour);
    SetField(die, "value", value);
    return die;
  }
  // The die's instance, as the scripts' self.
  KVObjectBase* Self(const Value& die) const {
    for (CInstance* instance : run->Instances(battle::kObjDie)) {
      if (run->Variable(instance, "id").Real() == die.Real()) return reinterpret_cast<KVObjectBase*>(instance);
    }
    ADD_FAILURE() << "no die " << die.Real();
    return nullptr;
  }
  CInstance* Instance(const Value& die) const { return reinterpret_cast<CInstance*>(Self(die)); }
  // A dice script run on the die.
  Value On(const Value& die, const char* script, std::initializer_list<Value> arguments = {}) const {
    return game_test::CallScript(Script(script), arguments, Self(die));
  }
  // A die made by die_spawn with these arguments.
  Value Spawn(std::initializer_list<Value> arguments) const {
    return game_test::CallScript(Script("die_spawn"), arguments, battleSelf);
  }
  void UserEvent(const Value& die, int32_t n) const {
    game_test::CallScript(DiceTestUserEvent, {n}, Self(die));
  }
  std::vector<Value> Dice() const {
    std::vector<Value> out;
    for (CInstance* instance : run->Instances(battle::kObjDie)) out.push_back(run->Variable(instance, "id"));
    return out;
  }
  double F(const Value& die, const char* field) const { return Field(die, field).Real(); }
};

}  // namespace battle_test
