// The enemy's stun knocks the hero's most valuable placed die out; the reroll choice picks the
// hero's die most worth rerolling.
#include "tests/game/enemies/EnemyAITestSupport.h"

namespace enemies_test {
namespace {

using namespace battle;

// Fixture for the enemy's interference with the hero's dice. Tests place dice, run AI_discard_die
// or AI_reroll_dice, and judge the result from the dice's own fields and from logged calls. The
// delete, effect and animation scripts are replaced by logging versions, which lets a test count
// them and still read a die after it was knocked out.
class EnemyDiscard : public EnemyAIRun {
 protected:
  void SetUp() override {
    EnemyAIRun::SetUp();
    if (!run) return;
    run->OverrideScript("ksl_Script_die_delete", battle_test::Logged_die_delete);
    run->OverrideScript("ksl_Script_dice_vfx_create", battle_test::Logged_dice_vfx_create);
    run->OverrideScript("ksl_Script_die_anim", battle_test::Logged_die_anim);
    SetField(battleId, "stun_spawn", battle_test::Array({false, false}));
    run->SetGlobal("g_attack_unlocks", battle_test::Array({3, 7, 7, 7}));
  }
  void Discard(int32_t r = 5) {
    // The random result is queued first because the discard runs immediately afterwards.
    run->Random().Irandom(r);
    Enemy("AI_discard_die", {}, battleSelf);
  }
  // All four signs must hold: the flight target, no nest, and a running animation.
  bool KnockedOut(const Value& die) const {
    return Field(die, "target_x") == Value(240) && Field(die, "target_y") == Value(120) &&
           Field(die, "nest") == Value(-1) && Field(die, "AI_anim") > Value(0);
  }
};

// Dice are ranked by value plus a bias, so an ATK 4 can outrank an ACC 6. Exclusions come before
// ranking: with one 6 anchored and another about to become 0, the remaining die of value 1 goes.
TEST_F(EnemyDiscard, TheHerosBestDieByValueAndBiasFliesOut) {
  struct Case {
    const char* what;
    std::vector<std::vector<int32_t>> dice;  // nest, colour, value, side, anchored, next_value
    int32_t out;                              // -1: none
  };
  const Case cases[] = {
      {"an ATK die of 4 beats an ACC die of 6", {{2, 2, 6, 0, 0, -1}, {0, 0, 4, 0, 0, -1}}, 1},
      {"a yellow die gets one more than the bias", {{0, 0, 4, 0, 0, -1}, {1, 4, 3, 0, 0, -1}}, 1},
      {"anchored dice and dice about to vanish stay", {{0, 0, 6, 0, 1, -1}, {1, 1, 6, 0, 0, 0}, {2, 2, 1, 0, 0, -1}}, 2},
      {"enemy dice are never considered", {{0, 0, 6, 1, 0, -1}, {2, 2, 1, 0, 0, -1}}, 1},
      {"no candidate: nothing happens", {{0, 0, 6, 0, 1, -1}, {1, 0, 6, 1, 0, -1}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game_test::CallBuiltin("instance_destroy", {kObjDie});
    // The call log grows through all rows, so each row compares against its own starting count.
    const size_t deletes = CallsOf("die_delete").size();
    std::vector<Value> dice;
    for (const auto& d : c.dice) {
      dice.push_back(Placed(d[0], d[1], d[2]));
      SetField(dice.back(), "alignment", d[3]);
      SetField(dice.back(), "anchored", d[4] != 0);
      SetField(dice.back(), "next_value", d[5]);
    }
    Discard();
    // Every die is checked, so a second one flying out fails as well as the wrong one.
    for (size_t i = 0; i < dice.size(); ++i) EXPECT_EQ(KnockedOut(dice[i]), int32_t(i) == c.out) << i;
    EXPECT_EQ(CallsOf("die_delete").size() - deletes, c.out >= 0 ? 1u : 0u);
  }
}

// Only losing a die from the ACC nest moves the hero's pointer, here from 7 down to 3.
TEST_F(EnemyDiscard, AnAccDiePullsTheHerosPointerIntoRange) {
  run->SetGlobal("g_pointer", battle_test::Array({7, 1, 0, 0}));
  Placed(kAtk, kAtk, 1);
  Discard();
  EXPECT_EQ(Pointer(kHero), 7);  // a die from another nest leaves it
  game_test::CallBuiltin("instance_destroy", {kObjDie});
  Placed(kAcc, kAcc, 6);
  Discard();
  EXPECT_EQ(Pointer(kHero), 3);
}

TEST_F(EnemyDiscard, TheStunEffectPlaysOnceWhenItIsDue) {
  // Only the enemy's entry is raised. The first discard plays the effect and lowers it, so the
  // second finds nothing due.
  SetField(battleId, "stun_spawn", battle_test::Array({false, true}));
  Placed(kAtk, kAtk, 5);
  Discard();
  const auto effects = CallsOf("dice_vfx_create");
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].args.at(0).Real(), 1);
  EXPECT_EQ(effects[0].args.at(1).Real(), kAtk);
  EXPECT_EQ(effects[0].args.at(2).Real(), 1);
  EXPECT_FALSE(battle::At(Field(battleId, "stun_spawn"), kEnemy).Truth());
  Placed(kDef, kDef, 5);
  Discard();
  EXPECT_EQ(CallsOf("dice_vfx_create").size(), 1u);
}

// The hero's ATK 5 beats DEF 3, so high dice qualify, yet one call rerolls a single die. The test
// counts the animation and leaves open which die was picked.
TEST_F(EnemyDiscard, TheRerollChoiceTakesAHighAtkOrAccDie) {
  Stats(kHero, {5, 3, 3, 3});
  Stats(kEnemy, {3, 3, 3, 3});
  Placed(kAcc, kAcc, 6);
  Placed(kAtk, kAtk, 4);
  Placed(kDef, kDef, 6);
  Enemy("AI_reroll_dice", {}, battleSelf);
  const auto anims = CallsOf("die_anim");
  ASSERT_EQ(anims.size(), 1u);
  EXPECT_STREQ(anims[0].args.at(0).Text(), "_reroll");

  // Without the hero's attack getting through, and with only small dice, nothing qualifies.
  game_test::CallBuiltin("instance_destroy", {kObjDie});
  // ATK 3 no longer passes DEF 3, which rules out even the ATK die of 6, and the ACC die of 3 is
  // too small. The expected count of 1 is the earlier call still in the log.
  Stats(kHero, {3, 3, 3, 3});
  Placed(kAtk, kAtk, 6);
  Placed(kAcc, kAcc, 3);
  Enemy("AI_reroll_dice", {}, battleSelf);
  EXPECT_EQ(CallsOf("die_anim").size(), 1u);
}

}  // namespace
}  // namespace enemies_test
