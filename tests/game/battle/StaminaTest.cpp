// The stamina pool and the stamina committed to a nest stat with its one stamina die.
#include "tests/game/battle/BattleTestSupport.h"

namespace battle_test {
namespace {

using namespace battle;

// die_spawn as the dice make it: a new die of the side in the stat's nest, showing the value.
RValue* SpawnDie(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  // The call is logged and a real instance is made, so a test can count the requests and also look
  // the die up or see it gone.
  CallLog_Record("die_spawn", argc, args);
  const Value die = Make(kObjDie);
  SetField(die, "alignment", Value(args[0]));
  SetField(die, "value", Value(args[2]));
  SetField(die, "nest", Value(args[5]));
  SetField(die, "reverse", 0);
  return Answer(result, die);
}

// The die scripts are replaced here, so a stat value that changes in these tests was changed by
// the stamina scripts and not by a nest adding up its dice.
class Stamina : public BattleRun {
 protected:
  void SetUp() override {
    BattleRun::SetUp();
    if (!run) return;
    run->OverrideScript("ksl_Script_die_spawn", SpawnDie);
    run->OverrideScript("ksl_Script_die_add", Logged_die_add);
    run->OverrideScript("ksl_Script_die_delete", Logged_die_delete);
    run->OverrideScript("ksl_Script_die_anim", Logged_die_anim);
  }
  Value StaminaButton(int32_t stat, bool plus) {
    const Value button = Make(kObjStaminaBtn);
    SetField(button, "type", stat);
    SetField(button, "plus", plus);
    SetField(button, "appear_time", 0);
    SetField(button, "disappear_time", 0);
    return button;
  }
};

TEST_F(Stamina, ThePoolStaysWithinTenLessWhatADraftHasCommitted) {
  const struct {
    bool draft;
    int32_t amount;
    double pool, shown, sign;
  } kCases[] = {
      {true, 5, 7, 2, 1},     // 5 + 5 with 3 committed: capped at 10 - 3
      {false, 5, 10, 5, 1},   // outside a draft the commitment does not count
      {true, -7, 0, -5, -1},  // never below 0
  };
  // Pool and commitment are set afresh for each case, because the call changes the pool. The
  // number shown is the change that took effect, not the one asked for: from 5, an amount of -7
  // stops at 0 and shows -5.
  for (const auto& c : kCases) {
    SetCell("g_stat_value", kSta, kHero, 5);
    // The 3 stands on DEF, not on STA, so the cap of 7 shows that stamina committed to a nest stat
    // takes up room in the pool.
    SetCell("g_stamina", kDef, kHero, 3);
    run->SetGlobal("draft", c.draft);
    Battle("buff_stamina", {kHero, c.amount});
    EXPECT_EQ(Cell("g_stat_value", kSta, kHero).Real(), c.pool) << c.amount;
    const auto shown = CallsOf("spawn_buff_num").back();
    EXPECT_EQ(shown.args.at(1).Real(), kSta);
    EXPECT_EQ(shown.args.at(2).Real(), c.shown) << c.amount;
    EXPECT_EQ(shown.args.at(3).Real(), c.sign) << c.amount;
    EXPECT_EQ(ControlCell("stat_buff_time", kSta, kHero).Real(), 11);
  }
  EXPECT_TRUE(battle::At(Field(battleId, "used_sta_this_turn"), kHero).Truth());
  EXPECT_FALSE(battle::At(Field(battleId, "used_sta_this_turn"), kEnemy).Truth());
}

TEST_F(Stamina, NothingChangesNothingLights) {
  const size_t numbers = CallsOf("spawn_buff_num").size();
  Battle("buff_stamina", {kEnemy, 0});
  EXPECT_EQ(CallsOf("spawn_buff_num").size(), numbers);
  EXPECT_EQ(ControlCell("stat_buff_time", kSta, kEnemy).Real(), 0);
}

TEST_F(Stamina, TheHerosCommitmentShowsOneDieWithTheTotal) {
  // Two commitments of 1 take the pool from 6 to 4 and the stamina on ATK, and with it ATK's
  // value, from 0 to 2. Entry 0 of g_amsidian_used falls by the same 2, from 10 to 8.
  SetCell("g_stat_value", kSta, kHero, 6);
  run->SetGlobal("g_amsidian_used", Array({10, 0, 0, 0}));
  const Value minus = StaminaButton(kAtk, false);
  const Value plus = StaminaButton(kAtk, true);
  Battle("buff_stat_with_stamina", {kAtk, kHero, 1});
  // Looked at between the two calls: the first commitment gives something to take back, so the
  // minus button starts to appear.
  EXPECT_EQ(Field(minus, "appear_time").Real(), 4);
  EXPECT_EQ(Field(plus, "appear_time").Real(), 0);
  Battle("buff_stat_with_stamina", {kAtk, kHero, 1});
  EXPECT_EQ(CallsOf("die_spawn").size(), 1u);
  ASSERT_EQ(run->Instances(kObjDie).size(), 1u);
  // This is still the die of the first commitment; the second raised its value from 1 to 2 instead
  // of spawning another.
  const Value die = game_test::CallBuiltin("instance_find", {kObjDie, 0});
  EXPECT_TRUE(Field(die, "from_stamina").Truth());
  EXPECT_EQ(Field(die, "value").Real(), 2);
  EXPECT_EQ(Cell("g_stamina", kAtk, kHero).Real(), 2);
  EXPECT_EQ(Cell("g_stat_value", kSta, kHero).Real(), 4);
  EXPECT_EQ(Cell("g_stat_value", kAtk, kHero).Real(), 2);
  EXPECT_EQ(battle::At(Global("g_amsidian_used"), 0).Real(), 8);

  Battle("buff_stat_with_stamina", {kAtk, kHero, -2, false});  // taken back, the pool untouched
  EXPECT_EQ(Cell("g_stat_value", kSta, kHero).Real(), 4);
  EXPECT_EQ(Cell("g_stat_value", kAtk, kHero).Real(), 0);
  // 2 - 2 leaves nothing committed, so the die is removed instead of staying with the value 0.
  EXPECT_FALSE(Exists(die));
  EXPECT_EQ(Field(minus, "disappear_time").Real(), 6);
  EXPECT_EQ(Field(plus, "disappear_time").Real(), 0);
}

TEST_F(Stamina, TheEnemysDieGoesIntoTheNestAndPlaysBackwardsWhenTakenBack) {
  SetCell("g_stat_value", kSta, kEnemy, 5);
  Battle("buff_stat_with_stamina", {kDef, kEnemy, 2});
  ASSERT_EQ(CallsOf("die_add").size(), 1u);
  EXPECT_EQ(CallsOf("die_add")[0].args.at(0).Real(), kDef);
  EXPECT_EQ(CallsOf("die_add")[0].args.at(1).Real(), 2);
  EXPECT_STREQ(CallsOf("die_anim").back().args.at(0).Text(), "_spawn");
  EXPECT_EQ(Cell("g_stat_value", kDef, kEnemy).Real(), 0);  // the nest raises it, not the commitment
  EXPECT_EQ(Cell("g_stat_value", kSta, kEnemy).Real(), 3);

  // Without the fourth argument the 2 goes back into the pool, 3 + 2 = 5, unlike the hero's case,
  // where false kept it out.
  Battle("buff_stat_with_stamina", {kDef, kEnemy, -2});
  EXPECT_EQ(Cell("g_stamina", kDef, kEnemy).Real(), 0);
  EXPECT_EQ(Cell("g_stat_value", kSta, kEnemy).Real(), 5);
  EXPECT_STREQ(CallsOf("die_anim").back().args.at(0).Text(), "_spawn_reverse");
  ASSERT_EQ(CallsOf("die_delete").size(), 1u);
  EXPECT_FALSE(CallsOf("die_delete")[0].args.at(0).Truth());
}

}  // namespace
}  // namespace battle_test
