// A battle run for the enemy's decisions: the dice fixture of the battle tests with the enemy's
// real abilities, a chapter of the test's, stats and slot tables the test sets per side, and dice
// laid on the tray where the enemy looks for them.
#pragma once
#include <string>
#include <vector>

#include "tests/game/battle/DiceTestSupport.h"
#include "tests/game/enemies/EnemiesTestSupport.h"

namespace enemies_test {

using battle_test::Field;
using battle_test::SetField;

class EnemyAIRun : public battle_test::DiceRun {
 protected:
  void SetUp() override {
    DiceRun::SetUp();
    if (!run) return;
    g_chapter = 1;
    g_chapter_calls = 0;
    // The enemy's real abilities and decisions.
    for (const char* script : {"ksl_Script_enemy_has_ability", "ksl_Script_AI_aim", "ksl_Script_AI_use_stamina",
                               "ksl_Script_AI_discard_die"}) {
      run->OverrideScript(script, nullptr);
    }
    run->OverrideScript("ksl_Script_get_chapter", Chapter);
    run->SetGlobal("g_die_xstep", 17);
    run->SetGlobal("g_attack_number", battle_test::Array({0, 0}));
    run->SetGlobal("g_stat_multiplier", battle_test::Table(5, 2, 1));
    run->SetGlobal("g_stamina", battle_test::Table(5, 2));
    run->SetGlobal("g_enemy_ability", -1);
    run->SetGlobal("enemy_dice_drafted", 0);
    run->SetGlobal("dice_drafted", 0);
    run->SetGlobal("DEF_is_ATK", false);
    run->SetGlobal("g_character_name", battle_test::Array({"fleet", "badger"}));
    for (const char* table : {"g_wound_should_connect", "g_wound_is_a_trap", "g_wound_is_a_tech"}) {
      run->SetGlobal(table, battle_test::Table(2, 8, false));
    }
    run->SetGlobal("g_wound_id", battle_test::Table(2, 8, -4));
  }

  // Stats 0..3 (ATK, DEF, ACC, SPD) of a side, as stored values (multipliers 1).
  void Stats(int32_t side, std::initializer_list<int32_t> values) {
    int32_t stat = 0;
    for (int32_t v : values) SetCell("g_stat_value", stat++, side, v);
  }
  // A die lying on the tray at position i, not yet placed.
  Value TrayDie(int32_t position, int32_t colour, int32_t value) {
    const Value die = Die(battle::kHero, colour, value);
    SetField(die, "x", 198 + 17 * position);
    SetField(die, "y", 106);
    SetField(die, "nest", -1);
    return die;
  }
  // A hero die placed in a nest.
  Value Placed(int32_t nest, int32_t colour, int32_t value) {
    const Value die = Die(battle::kHero, colour, value);
    SetField(die, "nest", nest);
    SetField(die, "x", 20 + 17 * nest);
    SetField(die, "y", 150);
    return die;
  }
  double Pointer(int32_t side) const { return battle::At(Global("g_pointer"), side).Real(); }
  size_t Lines() const { return run->DebugMessages().size(); }
  bool Wrote(const std::string& line, size_t from = 0) const {
    const auto& all = run->DebugMessages();
    for (size_t i = from; i < all.size(); ++i) {
      if (all[i] == line) return true;
    }
    return false;
  }
  std::vector<std::string> LinesSince(size_t from) const {
    const auto& all = run->DebugMessages();
    return std::vector<std::string>(all.begin() + std::min(from, all.size()), all.end());
  }
  static Value Enemy(const char* script, std::initializer_list<Value> arguments = {}, KVObjectBase* self = nullptr) {
    return game_test::CallScript(game_test::ScriptNamed(script), arguments, self);
  }
};

}  // namespace enemies_test
