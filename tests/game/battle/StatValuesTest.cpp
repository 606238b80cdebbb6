// The stat values: what get_stat_value reads, and what a change through update_stat_value sets
// off: the enemy's re-think during a draft, the enemy's pointer with its trap flags and the
// accuracy tutorial, the panel highlight, the ATK tutorial circle, the attack buttons' fill.
#include "tests/game/battle/BattleTestSupport.h"

namespace battle_test {
namespace {

using namespace battle;

class StatValues : public BattleRun {
 protected:
  Value Get(std::initializer_list<Value> arguments) { return Battle("get_stat_value", arguments); }
  void Update(std::initializer_list<Value> arguments) { Battle("update_stat_value", arguments); }
  // The enemy's attack buttons of slots 0..3.
  std::vector<Value> EnemyButtons() {
    std::vector<Value> buttons;
    for (int32_t type = 0; type < 4; ++type) {
      const Value button = Make(kObjWoundBtn);
      SetField(button, "alignment", kEnemy);
      SetField(button, "type", type);
      SetField(button, "max_fill_time", 20);
      for (const char* f : {"fill_time", "fill_dir", "fill_delay", "fill_fade"}) SetField(button, f, -5);
      buttons.push_back(button);
    }
    return buttons;
  }
};

TEST_F(StatValues, TheValueIsTheRawTimesItsFactorOrTheDefenceOrThePrediction) {
  SetCell("g_stat_value", kAtk, kHero, 3);
  SetCell("g_stat_value", kDef, kHero, 5);
  SetCell("g_stat_multiplier", kAtk, kHero, 2);
  SetCell("g_stamina", kAtk, kHero, 1);
  SetCell("g_stat_value", kAcc, kEnemy, 4);
  SetCell("g_stamina", kAcc, kEnemy, 3);
  SetField(battleId, "prediction", Array({7, 8, 9, 10, 11}));
  const struct {
    bool defIsAtk;
    std::initializer_list<Value> arguments;
    double expected;
  } kCases[] = {
      {false, {kAtk, kHero}, 6},                // 3 x 2
      {false, {kAtk, kHero, true}, 5},          // less the stamina committed
      {true, {kAtk, kHero}, 5},                 // the hero's DEF
      {true, {kAtk, kHero, true}, 4},           // the DEF less the stamina on ATK
      {true, {kAtk, kEnemy}, 0},                // only the hero's ATK follows the DEF
      {false, {kAcc, kEnemy, false, true}, 9},  // the caller's prediction
      {false, {kAcc, kEnemy, true, true}, 6},   // the prediction less the stamina
      {false, {kSta, kHero, true}, 0},          // the pool has no stamina committed to it
  };
  for (const auto& c : kCases) {
    run->SetGlobal("DEF_is_ATK", c.defIsAtk);
    EXPECT_EQ(Get(c.arguments).Real(), c.expected) << c.defIsAtk << " " << c.arguments.size();
  }
}

TEST_F(StatValues, NoChangeShowsNothingAndAModeRefreshLightsThePanel) {
  Update({kDef, kHero, 0});
  EXPECT_EQ(ControlCell("stat_buff_time", kDef, kHero).Real(), 0);
  Update({kDef, kHero, 0, true});
  EXPECT_EQ(Cell("g_stat_value", kDef, kHero).Real(), 0);
  EXPECT_EQ(ControlCell("stat_buff_time", kDef, kHero).Real(), 11);
  EXPECT_EQ(ControlCell("stat_dir", kDef, kHero).Real(), 1);
  Update({kSpd, kEnemy, 2, 2});  // mode 2 counts as a fall
  EXPECT_EQ(Cell("g_stat_value", kSpd, kEnemy).Real(), 2);
  EXPECT_EQ(ControlCell("stat_dir", kSpd, kEnemy).Real(), -1);
}

TEST_F(StatValues, UnderDefIsAtkTheDefenceLightsTheAttackAndTheAttackShowsNothing) {
  run->SetGlobal("DEF_is_ATK", true);
  SetCell("g_stat_value", kDef, kHero, 5);
  Update({kDef, kHero, -2});
  EXPECT_EQ(Cell("g_stat_value", kDef, kHero).Real(), 3);
  EXPECT_EQ(ControlCell("stat_buff_time", kDef, kHero).Real(), 11);
  EXPECT_EQ(ControlCell("stat_dir", kDef, kHero).Real(), -1);
  EXPECT_EQ(ControlCell("stat_buff_time", kAtk, kHero).Real(), 11);
  EXPECT_EQ(ControlCell("stat_dir", kAtk, kHero).Real(), -1);

  SetField(control, "stat_buff_time", Table(5, 2));
  Update({kAtk, kHero, 4});
  EXPECT_EQ(Cell("g_stat_value", kAtk, kHero).Real(), 4);
  EXPECT_EQ(ControlCell("stat_buff_time", kAtk, kHero).Real(), 0);
  EXPECT_EQ(Get({kAtk, kHero}).Real(), 3);
}

TEST_F(StatValues, TheEnemyRethinksDuringADraftOnceSixDiceAreOut) {
  const struct {
    bool challenge;
    int32_t drafted;
    int32_t stat, side;
    size_t stamina, aim;
  } kCases[] = {
      {false, 6, kAtk, kHero, 1, 1},  // a hero nest stat: stamina, then aim
      {false, 6, kSta, kHero, 0, 1},  // the hero's pool: aim only
      {false, 9, kDef, kEnemy, 0, 1},
      {false, 5, kAtk, kHero, 0, 0},  // too few dice
      {true, 6, kAtk, kHero, 0, 0},   // a challenge battle
  };
  run->SetGlobal("draft", true);
  for (const auto& c : kCases) {
    const size_t staminaBefore = CallsOf("AI_use_stamina").size();
    const size_t aimBefore = CallsOf("AI_aim").size();
    run->SetGlobal("challenge", c.challenge);
    run->SetGlobal("dice_drafted", c.drafted);
    Update({c.stat, c.side, 1});
    const auto stamina = CallsOf("AI_use_stamina");
    EXPECT_EQ(stamina.size() - staminaBefore, c.stamina) << c.stat << " " << c.side << " " << c.drafted;
    EXPECT_EQ(CallsOf("AI_aim").size() - aimBefore, c.aim) << c.stat << " " << c.side << " " << c.drafted;
    if (stamina.size() > staminaBefore) {
      EXPECT_FALSE(stamina.back().args.at(0).Truth());
    }
  }
}

TEST_F(StatValues, TheEnemysPointerFollowsItsAccuracyWithinItsSet) {
  g_attacks_in_set = 3;
  run->SetGlobal("dice_drafted", 6);
  SetCell("g_wound_is_a_trap", kEnemy, 3, true);
  SetCell("g_wound_is_a_trap", kEnemy, 1, false);
  const struct {
    int32_t amount;
    double pointer;
    bool trap;
  } kSteps[] = {
      {5, 3, true},    // ACC 5, kept within the 3 attacks of the set; slot 3 is a trap
      {-4, 1, false},  // ACC 1
      {-1, 1, false},  // ACC 0: at least slot 1
  };
  for (const auto& s : kSteps) {
    Update({kAcc, kEnemy, s.amount});
    EXPECT_EQ(battle::At(Global("g_pointer"), kEnemy).Real(), s.pointer) << s.amount;
    EXPECT_EQ(Field(battleId, "trap_is_active").Truth(), s.trap) << s.amount;
    EXPECT_EQ(Field(battleId, "trap_is_active_enemy").Truth(), s.trap) << s.amount;
  }
  // The fall below the pointer from the trap slot started the tutorial's second stage.
  EXPECT_EQ(Global("g_ACC_tutorial").Real(), 2);
  EXPECT_EQ(run->Alarm(run->Instances(kObjControl).at(0), 2), 60);
  EXPECT_EQ(Field(battleId, "wait").Real(), -10);
  EXPECT_EQ(game_test::CallBuiltin("ds_queue_size", {Global("g_new_draft_queue")}).Real(), 1);
  EXPECT_STREQ(game_test::CallBuiltin("ds_queue_head", {Global("g_new_draft_queue")}).Text(), "STUN");
}

TEST_F(StatValues, TheAccuracyTutorialStartsOnlyWhenItMovesOnAndOutsideAnExchange) {
  run->SetGlobal("dice_drafted", 6);
  SetCell("g_stat_value", kAcc, kEnemy, 3);
  run->SetGlobal("g_pointer", Array({1, 3, 0, 0}));
  SetField(battleId, "state", 2);  // an exchange of attacks runs
  Update({kAcc, kEnemy, -2});
  EXPECT_EQ(Global("g_ACC_tutorial").Real(), 0);
  EXPECT_EQ(battle::At(Global("g_pointer"), kEnemy).Real(), 1);

  SetField(battleId, "state", 0);
  run->SetGlobal("g_pointer", Array({1, 3, 0, 0}));
  Update({kAcc, kEnemy, -1});  // ACC 0 below the pointer 3, which is no trap
  EXPECT_EQ(Global("g_ACC_tutorial").Real(), 1);
  EXPECT_EQ(Field(battleId, "wait").Real(), -10);

  SetField(battleId, "wait", 0);
  run->SetGlobal("g_pointer", Array({1, 3, 0, 0}));
  Update({kAcc, kEnemy, 0, 2});  // the same stage again: no new stun
  EXPECT_EQ(Global("g_ACC_tutorial").Real(), 1);
  EXPECT_EQ(Field(battleId, "wait").Real(), 0);
  EXPECT_EQ(game_test::CallBuiltin("ds_queue_size", {Global("g_new_draft_queue")}).Real(), 1);
}

TEST_F(StatValues, AccuracyFillsAndEmptiesTheAttackButtonsInTurn) {
  const std::vector<Value> buttons = EnemyButtons();
  Update({kAcc, kEnemy, 3});  // 0 (read as -1) to 3
  const double kDelay[] = {-5, 9, 10, 11};
  for (int32_t type = 0; type < 4; ++type) {
    EXPECT_EQ(Field(buttons[type], "fill_time").Real(), type == 0 ? 1 : 0) << type;
    EXPECT_EQ(Field(buttons[type], "fill_dir").Real(), 1) << type;
    EXPECT_EQ(Field(buttons[type], "fill_delay").Real(), kDelay[type]) << type;
    EXPECT_EQ(Field(buttons[type], "fill_fade").Real(), type == 0 ? -5 : 0) << type;
  }
  Update({kAcc, kEnemy, -3});  // 3 to 0 (read as -1)
  for (int32_t type = 0; type < 4; ++type) {
    EXPECT_EQ(Field(buttons[type], "fill_time").Real(), 19) << type;
    EXPECT_EQ(Field(buttons[type], "fill_dir").Real(), -1) << type;
    EXPECT_EQ(Field(buttons[type], "fill_fade").Real(), type == 0 ? -5 : 6) << type;
    EXPECT_EQ(Field(buttons[type], "fill_delay").Real(), type == 0 ? kDelay[0] : 0) << type;
  }
  // The hero's accuracy leaves the enemy's buttons alone.
  for (const Value& b : buttons) SetField(b, "fill_dir", 0);
  Update({kAcc, kHero, 2});
  for (const Value& b : buttons) EXPECT_EQ(Field(b, "fill_dir").Real(), 0);
}

TEST_F(StatValues, TheAttackTutorialCircleShowsWhenTheHerosAttackReachesItsTarget) {
  const Value box = Make(kObjDialog);
  SetField(box, "type", 70);
  SetField(box, "current_text", 9);
  Update({kAtk, kHero, 7});
  EXPECT_TRUE(CallsOf("hicircle_set").empty());
  Update({kAtk, kHero, 1});
  ASSERT_EQ(CallsOf("hicircle_set").size(), 1u);
  EXPECT_EQ(CallsOf("hicircle_set")[0].args.at(1).Real(), 240);
  run->SetGlobal("g_difficulty", 0);  // the easy target is 9
  Update({kAtk, kHero, 0, true});
  EXPECT_EQ(CallsOf("hicircle_set").size(), 1u);
  Update({kAtk, kHero, 1});
  EXPECT_EQ(CallsOf("hicircle_set").size(), 2u);
}

}  // namespace
}  // namespace battle_test
