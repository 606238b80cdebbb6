// The four characters: their stats, the hero's base values, making a class the current one with
// its stamina swap, and the switch in battle along the cycle.
#include <utility>

#include "tests/game/battle/BattleTestSupport.h"

namespace battle_test {
namespace {

using namespace battle;

class Characters : public BattleRun {
 protected:
  // Makes a status icon whose texts start as "old", so an icon the switch rewrote can be told from
  // one it left alone.
  Value StatusIcon(int32_t alignment, int32_t index) {
    const Value icon = Make(kObjStatusEffect);
    SetField(icon, "alignment", alignment);
    SetField(icon, "index", index);
    SetField(icon, "name", "old");
    SetField(icon, "desc", "old");
    return icon;
  }
};

// Rows are classes and columns are stats, the last column being the stamina pool. Only class 0
// reads another row at progression 1, where its first stat goes from 1 to 2; the other three
// classes must answer the same in both passes.
TEST_F(Characters, EachClassHasItsStatsAndFleetItsTutorialRow) {
  const double kStats[4][5] = {{1, 2, 2, 3, 10}, {2, 2, 2, 1, 8}, {2, 1, 2, 2, 6}, {3, 1, 2, 1, 5}};
  const double kTutorialFleet[5] = {2, 2, 1, 1, 3};
  for (int32_t progression : {0, 1}) {
    run->SetGlobal("g_tutorial_progression", progression);
    for (int32_t c = 0; c < 4; ++c) {
      for (int32_t stat = 0; stat < 5; ++stat) {
        const double expected = c == 0 && progression == 1 ? kTutorialFleet[stat] : kStats[c][stat];
        EXPECT_EQ(Battle("get_char_stats", {c, stat}).Real(), expected) << c << " " << stat << " " << progression;
      }
    }
  }
  // Class 4 and stat 5 are each one past the end and class -1 is one before the start. These must
  // answer undefined rather than a neighbour's number.
  for (const auto& outside : {std::pair{4, 0}, std::pair{0, 5}, std::pair{-1, 0}}) {
    EXPECT_TRUE(Battle("get_char_stats", {outside.first, outside.second}).IsUndefined()) << outside.first;
  }
}

// A base value is the class's stat plus the smith's and the gem's bonus, cut to 9, and only then
// raised by the bonus of difficulty 0. Class 3 has ATK 3 + 6 + 2 = 11, cut to 9, and ends at 10,
// so the bonus may pass the cap. Adding it before the cut would give 9.
TEST_F(Characters, BaseValuesAreCappedAtNineBeforeTheEasyBonus) {
  const struct {
    int32_t c;
    double difficulty;
    double smith[4];
    double gem[4];
    double base[4];
    double pool;
  } kCases[] = {
      {0, 1, {0, 0, 0, 4}, {0, 0, 0, 3}, {1, 2, 2, 9}, 10},   // SPD 3 + 4 + 3, capped
      {3, 0, {6, 0, 0, 0}, {2, 0, 0, 0}, {10, 1, 2, 1}, 5},   // ATK capped at 9, then the bonus
      {1, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, {2, 3, 2, 1}, 8},    // hamir's bonus is DEF
      {2, 0, {0, 1, 0, 0}, {0, 0, 1, 0}, {2, 2, 3, 3}, 6},    // slade's is SPD
  };
  for (const auto& c : kCases) {
    run->SetGlobal("g_character_class", c.c);
    run->SetGlobal("g_difficulty", c.difficulty);
    Value gem = Table(1, 14);
    for (int32_t i = 0; i < 4; ++i) {
      SetCell("g_smith_buff", c.c, i, c.smith[i]);
      game_test::CallBuiltin("array_set", {battle::At(gem, 0), items::kItemStat0 + i, c.gem[i]});
    }
    // The gem in slot 0 of the class's bag.
    const Value bag = game_test::CallScript(Script("get_inv"), {c.c + 2});
    // get_inv takes the class plus 2, so class 3 asks for bag 5. The write has to land in the
    // game's own array: in a mere copy the gem would go unseen and the expected sums would miss
    // its bonus.
    game_test::CallBuiltin("array_set", {bag, 0, battle::At(gem, 0)});
    // Stamina starts at 0 so that the two calls differ visibly: without an argument set_char_stats
    // leaves it alone, and with true it fills it with the class's pool.
    SetCell("g_stat_value", kSta, kHero, 0);
    Battle("set_char_stats", {});
    EXPECT_EQ(Cell("g_stat_value", kSta, kHero).Real(), 0);
    Battle("set_char_stats", {true});
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Cell("g_base_value", i, kHero).Real(), c.base[i]) << c.c << " " << i;
    EXPECT_EQ(Cell("g_stat_value", kSta, kHero).Real(), c.pool) << c.c;
  }
}

// The swap stores the current stamina under the class being left and brings in that of the new
// one. Fleet's 7 goes to slot 0 and slade comes in with 6.
TEST_F(Characters, SelectingAClassSwapsItsStaminaUnlessToldNot) {
  SetCell("g_stat_value", kSta, kHero, 7);
  Battle("select_character", {2});
  EXPECT_EQ(battle::At(Global("g_starting_stamina"), 0).Real(), 7);
  EXPECT_EQ(Cell("g_stat_value", kSta, kHero).Real(), 6);
  EXPECT_EQ(Global("g_character_class").Real(), 2);
  EXPECT_STREQ(battle::At(Global("g_character_name"), kHero).Text(), "slade");
  EXPECT_EQ(battle::At(Global("g_impact_frame"), kHero).Real(), 5);
  EXPECT_EQ(battle::At(Global("g_wound_id"), kHero, 0).Real(), -4);  // the attack set was loaded: slot 0 emptied
  // The bag was empty: the class's starting gem is appended as its gem slot.
  EXPECT_EQ(battle::At(Global("g_inv_size"), 4).Real(), 1);
  // The size of class 2's bag is kept at index 4, the class plus 2, while the bag itself is
  // g_inv_2.
  EXPECT_EQ(battle::At(Global("g_inv_2"), 0, 0).Real(), 8);
  EXPECT_EQ(run->DebugMessages().back(), "UPDATING STA");

  // Index 5 is class 3's size, again the class plus 2. At 1 the bag does not count as empty,
  // unlike class 2's bag above.
  game_test::CallBuiltin("array_set", {Global("g_inv_size"), 5, 1});
  // The size was set by hand with no item written, so the weapon update is logged instead of being
  // run on that bag.
  run->OverrideScript("ksl_Script_update_weapon", [](KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc,
                                                        RValue** args) {
    CallLog_Record("update_weapon", argc, args);
    return result;
  });
  Battle("select_character", {3, false});
  EXPECT_EQ(battle::At(Global("g_starting_stamina"), 2).Real(), 6);  // untouched
  // Artemis has a pool of 5, so the 6 still here shows that false kept her stamina from being
  // loaded.
  EXPECT_EQ(Cell("g_stat_value", kSta, kHero).Real(), 6);
  EXPECT_STREQ(battle::At(Global("g_character_name"), kHero).Text(), "artemis");
  EXPECT_EQ(battle::At(Global("g_impact_frame"), kHero).Real(), 8);
  EXPECT_EQ(CallsOf("update_weapon").size(), 1u);

  Battle("select_character", {7, false});  // no such class: name and frame stay
  EXPECT_STREQ(battle::At(Global("g_character_name"), kHero).Text(), "artemis");
}

// The cycle runs 0, 2, 1, 3 and back to 0, not in the order of the class numbers. An unavailable
// class is stepped over: from 0 with slade out, the search passes 2 and stops at 1. When only
// class 0 is available, it comes round to where it began.
TEST_F(Characters, TheSwitchInBattleFollowsTheCycleAndSkipsUnavailableClasses) {
  const struct {
    int32_t from;
    std::initializer_list<Value> availability;
    double to;
  } kCases[] = {
      {0, {true, true, true, true}, 2},
      {2, {true, true, true, true}, 1},
      {1, {true, true, true, true}, 3},
      {3, {true, true, true, true}, 0},
      {0, {true, true, false, true}, 1},    // slade out: hamir
      {0, {true, false, false, false}, 0},  // only the current class: it stays
  };
  for (const auto& c : kCases) {
    // The controller and the global each hold the current class, and the switch must move them
    // together. Setting both here keeps a case independent of the result before it.
    SetField(battleId, "current_selected_char", c.from);
    run->SetGlobal("g_character_class", c.from);
    run->SetGlobal("characters_availability", Array(c.availability));
    Battle("scr_change_character_on_battle", {});
    EXPECT_EQ(Field(battleId, "current_selected_char").Real(), c.to) << c.from;
    EXPECT_EQ(Global("g_character_class").Real(), c.to) << c.from;
  }
}

// Not even the current class is available here, unlike in the last case of the cycle test, so a
// search that ended only on an available class would never return. Nothing may be loaded or
// cleared on the way out.
TEST_F(Characters, WithNoClassAvailableTheSwitchStopsAndChangesNothing) {
  SetField(battleId, "current_selected_char", 1);
  run->SetGlobal("g_character_class", 1);
  run->SetGlobal("characters_availability", Array({false, false, false, false}));
  const size_t loads = CallsOf("scr_load_attacks_set").size();
  const size_t clears = CallsOf("tooltip_clear").size();  // the controller's room changes clear it too
  Battle("scr_change_character_on_battle", {});
  EXPECT_EQ(Field(battleId, "current_selected_char").Real(), 1);
  EXPECT_EQ(Global("g_character_class").Real(), 1);
  EXPECT_EQ(CallsOf("scr_load_attacks_set").size(), loads);
  EXPECT_EQ(CallsOf("tooltip_clear").size(), clears);
}

// The enemy's icon already carries 30, the index slade's passive gets, and the hero's other icon
// has an index of a different effect. The switch must therefore match both the side and the index
// before it rewrites an icon.
TEST_F(Characters, AfterTheSwitchTheHerosPassiveIconShowsTheNewClass) {
  const Value passive = StatusIcon(kHero, 32);
  const Value other = StatusIcon(kHero, 12);
  const Value enemys = StatusIcon(kEnemy, 30);
  // 4 is neither fleet's pool of 10 nor slade's 6, so finding it again after the switch proves
  // that no pool was loaded.
  SetCell("g_stat_value", kSta, kHero, 4);
  SetField(battleId, "current_selected_char", 0);
  const size_t clears = CallsOf("tooltip_clear").size();
  run->OverrideScript("ksl_Script_die_spawn", Logged_die_spawn);
  Battle("scr_change_character_on_battle", {});  // to slade
  EXPECT_EQ(Field(passive, "index").Real(), 30);
  EXPECT_STREQ(Field(passive, "name").Text(), "T3059");
  EXPECT_STREQ(Field(passive, "desc").Text(), "T3060");
  EXPECT_STREQ(Field(other, "name").Text(), "old");
  EXPECT_STREQ(Field(enemys, "name").Text(), "old");
  EXPECT_EQ(Cell("g_stat_value", kSta, kHero).Real(), 4);  // the battle's stamina stays
  // The base values do change with the class, though the stamina does not: fleet's DEF would be 2.
  EXPECT_EQ(Cell("g_base_value", kDef, kHero).Real(), 1);  // slade's DEF
  EXPECT_TRUE(CallsOf("die_spawn").empty());  // the Hamir die is asked for, but slade gets none
  EXPECT_EQ(CallsOf("tooltip_clear").size(), clears + 1);
  // Only the controller's field is set, and g_character_class still says 2. Reaching fleet shows
  // that the switch steps on from the field, 3 to 0; from the global it would have gone from 2 to
  // 1.
  SetField(battleId, "current_selected_char", 3);
  Battle("scr_change_character_on_battle", {});  // to fleet
  EXPECT_EQ(Field(passive, "index").Real(), 32);
  EXPECT_STREQ(Field(passive, "name").Text(), "T3065");
}

}  // namespace
}  // namespace battle_test
