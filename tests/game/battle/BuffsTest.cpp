// Buffs and debuffs of each stat of each side, the dice's flash, the stamina die that a debuffed
// hero's item grants, and the debuffs an attack collects and applies together.
#include "tests/game/battle/BattleTestSupport.h"

namespace battle_test {
namespace {

using namespace battle;

class Buffs : public BattleRun {};

// All rounds share one die and never reset the cells, so each stat and side is touched by its own
// round alone. The value adds up, 2 - 3 = -1, while g_stat_buff is overwritten and holds just the
// last amount, -3.
TEST_F(Buffs, ABuffAddsToTheStatAndKeepsOnlyTheLastAmountPerStatAndSide) {
  const Value die = Make(kObjDie);
  for (int32_t side = 0; side < 2; ++side) {
    for (int32_t stat = 0; stat < kNestStats; ++stat) {
      // The die is shared, so without this reset the 1 left by the round before would satisfy the
      // buff_time check by itself.
      SetField(die, "buff_time", 0);
      Battle("buff_stat", {side, stat, 2});
      Battle("buff_stat", {side, stat, -3});
      EXPECT_EQ(Cell("g_stat_value", stat, side).Real(), -1) << stat << " " << side;
      EXPECT_EQ(Cell("g_stat_buff", stat, side).Real(), -3) << stat << " " << side;
      EXPECT_EQ(Field(die, "buff_time").Real(), 1);
      EXPECT_EQ(ControlCell("stat_dir", stat, side).Real(), -1) << stat << " " << side;
    }
  }
  // Stamina lies outside the loop over the nest stats, so its buff cell must still hold 0.
  EXPECT_EQ(Cell("g_stat_buff", kSta, kHero).Real(), 0);
}

TEST_F(Buffs, ADebuffSubtractsRecordsThePositiveAmountAndArmsTheHerosItemDie) {
  // Logs the grant instead of running it, so no die is made and the arguments can be checked. The
  // -1 is handed back as the script's result.
  run->OverrideScript("ksl_Script_spawn_dice_from_item", [](KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc,
                                                             RValue** args) {
    CallLog_Record("spawn_dice_from_item", argc, args);
    return Answer(result, -1);
  });
  const Value die = Make(kObjDie);
  for (int32_t side = 0; side < 2; ++side) {
    for (int32_t stat = 0; stat < kNestStats; ++stat) {
      SetField(die, "debuff_time", 0);
      // The log grows through the whole test, so the calls of one debuff are found as a difference
      // of counts.
      const size_t granted = CallsOf("spawn_dice_from_item").size();
      Battle("debuff_stat", {side, stat, 2});
      // A debuff of 2 takes the value from 0 to -2, but its record keeps the amount as given, +2.
      EXPECT_EQ(Cell("g_stat_value", stat, side).Real(), -2) << stat << " " << side;
      EXPECT_EQ(Cell("g_stat_debuff", stat, side).Real(), 2) << stat << " " << side;
      EXPECT_EQ(Field(die, "debuff_time").Real(), 1);
      const auto calls = CallsOf("spawn_dice_from_item");
      EXPECT_EQ(calls.size() - granted, side == kHero ? 1u : 0u) << stat << " " << side;
      if (side == kHero) {
        // The newest entry belongs to the debuff just made, and its three arguments are the same
        // whichever stat was hit.
        EXPECT_EQ(calls.back().args.at(0).Real(), 141);
        EXPECT_EQ(calls.back().args.at(1).Real(), 4);
        EXPECT_EQ(calls.back().args.at(2).Real(), 2);
      }
    }
  }
}

// debuff_push only collects; debuff_apply then works through one side's list and empties it. Three
// pending debuffs get a number each, while four share a single one.
TEST_F(Buffs, PendingDebuffsApplyInOrderWithOneNumberEachUpToThree) {
  const struct {
    int32_t pending;
    size_t numbers;
  } kCases[] = {{0, 0}, {3, 3}, {4, 1}};
  for (const auto& c : kCases) {
    // A fresh table keeps the subtractions of the case before out of the expected -(i + 1).
    run->SetGlobal("g_stat_value", Table(5, 2));
    const size_t before = CallsOf("spawn_buff_num").size();
    // The amounts 1, 2, 3 and 4 go to stats 0 to 3, so each stat's result shows which entry
    // reached it.
    for (int32_t i = 0; i < c.pending; ++i) Battle("debuff_push", {kEnemy, i % kNestStats, i + 1});
    Battle("debuff_push", {kHero, kSpd, 5});  // the other side's stay pending
    EXPECT_EQ(Cell("g_stat_value", kAtk, kEnemy).Real(), 0);
    Battle("debuff_apply", {kEnemy});
    EXPECT_EQ(run->DebugMessages().back(), "DEBUFFS LENGTH---" + std::to_string(c.pending));
    const auto numbers = CallsOf("spawn_buff_num");
    ASSERT_EQ(numbers.size() - before, c.numbers) << c.pending;
    for (int32_t i = 0; i < c.pending; ++i) {
      EXPECT_EQ(Cell("g_stat_value", i % kNestStats, kEnemy).Real(), -(i + 1)) << c.pending << " " << i;
    }
    if (c.pending == 3) {
      EXPECT_EQ(numbers.back().args.at(2).Real(), -3);
    }
    if (c.pending == 4) {
      EXPECT_EQ(numbers.back().args.at(1).Real(), 9);   // one number for them all
      EXPECT_EQ(numbers.back().args.at(2).Real(), -4);  // with the last amount
    }
    const Value lists = Field(battleId, "debuff_array");
    EXPECT_EQ(game_test::CallBuiltin("array_length", {battle::At(lists, kEnemy)}).Real(), 0);
    EXPECT_EQ(Cell("g_stat_value", kSpd, kHero).Real(), 0);
  }
  // Each of the three cases pushed one debuff for the hero and none applied it, so three are still
  // waiting.
  EXPECT_EQ(game_test::CallBuiltin("array_length", {battle::At(Field(battleId, "debuff_array"), kHero)}).Real(), 3);
}

TEST_F(Buffs, TheHerosPanelLightsWithTheAttackUnderDefIsAtk) {
  Battle("animate_stat_buff", {kSpd, -1});
  EXPECT_EQ(ControlCell("stat_buff_time", kSpd, kHero).Real(), 11);
  EXPECT_EQ(ControlCell("stat_dir", kSpd, kHero).Real(), -1);
  Battle("animate_stat_buff", {kDef, -1});
  // With the flag off the DEF animation leaves ATK dark. This is the baseline for the same call
  // below, which lights ATK once the flag is on.
  EXPECT_EQ(ControlCell("stat_buff_time", kAtk, kHero).Real(), 0);
  run->SetGlobal("DEF_is_ATK", true);
  Battle("animate_stat_buff", {kDef, -1});
  EXPECT_EQ(ControlCell("stat_buff_time", kAtk, kHero).Real(), 11);
  EXPECT_EQ(ControlCell("stat_dir", kAtk, kHero).Real(), 1);  // the default direction
}

}  // namespace
}  // namespace battle_test
