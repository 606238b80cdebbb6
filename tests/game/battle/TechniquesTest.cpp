// Techniques and traps: the effects by attack id that a hurting attack applies, the attacker's
// technique first and then the defender's trap; the wound buttons' layout and the gem of wind.
#include "tests/game/battle/AttackFakes.h"

namespace battle_test {
namespace {

// Arms an attack, runs the battle's inflict_wound on it directly and reads back what came of it:
// recorded calls and their numbers, trace lines, globals and instance fields. The records grow
// through a test, so a case that follows another looks at the last record or skips the earlier
// ones. The attack tests without a trap go through Hurt; those with a trap arm both sides and set
// the pointers themselves.
class Techniques : public AttackRun {
 protected:
  void SetUp() override {
    AttackRun::SetUp();
    // The base SetUp can leave run empty, and the override below would then go through a null
    // pointer.
    if (!run) return;
    run->OverrideScript("ksl_Script_debuff_push", Logged_debuff_push);
  }
  // The side's slot-1 attack, hurting.
  void Hurt(int32_t side, int32_t id, int32_t damage = 0, bool buff = true) {
    // A buff and a connecting hit are opposites here: with the default arguments the attack is
    // armed with damage 0 and as not connecting, which leaves the effect of its id to be seen.
    Arm(side, 1, {.id = id, .damage = damage, .connects = !buff});
    run->SetGlobal("attack_result", "_hurt");
    run->SetGlobal("attack_buff", buff);
    Battle("inflict_wound", {side});
  }
};

TEST_F(Techniques, TechniquesGrantTheirDicePairsToTheAttacker) {
  const struct {
    int32_t id;
    const char* line;
    // The side comes first, then two numbers per die, its stat and its value: {0, 4, 3, 4, 3} is
    // two stamina dice of 3 for the hero.
    std::vector<double> dice;  // dice_vfx_create's arguments
  } kCases[] = {
      {2, "BURST connected", {0, 0, 2}},
      {4, "FOCUS casted", {0, 0, 2, 2, 2}},
      {5, "BOMB connected", {0, 4, 3, 4, 3}},
      {15, "SPRINT casted", {0, 2, 2, 3, 3}},
      {31, "PLAN casted", {0, 0, 3, 2, 2, 3, 2}},
      {43, "GROW casted", {0, 4, 4, 4, 4}},
      {48, "STEAM casted", {0, 0, 3, 2, 1}},
  };
  for (const auto& c : kCases) {
    Hurt(kHero, c.id);
    EXPECT_TRUE(Traced(c.line)) << c.id;
    EXPECT_EQ(NumbersOf("dice_vfx_create").back(), c.dice) << c.id;
  }
  // FEED grants by the hero's wounds: 1 wound two dice, 2 wounds three, else one.
  for (const auto& [wounds, dice] : std::vector<std::pair<int32_t, size_t>>{{0, 1}, {1, 2}, {2, 3}}) {
    // Wounds are held by side, the hero's first. Two wounds should give three dice, so the call
    // has 1 + 2 * 3 = 7 numbers.
    run->SetGlobal("g_wounds", Array({wounds, 0}));
    Hurt(kEnemy, 24);
    EXPECT_EQ(NumbersOf("dice_vfx_create").back().size(), 1 + 2 * dice) << wounds;
    EXPECT_EQ(NumbersOf("dice_vfx_create").back()[0], kEnemy) << wounds;
  }
}

TEST_F(Techniques, DebuffsAreQueuedForTheirSide) {
  Hurt(kHero, 6);  // TAUNT: the defender's ACC by 2
  EXPECT_EQ(NumbersOf("debuff_push"), (std::vector<std::vector<double>>{{1, 2, 2}}));
  Hurt(kEnemy, 23);  // CURSE: the hero's four stats whoever uses it
  const auto pushed = NumbersOf("debuff_push");
  // The log still begins with TAUNT's push, so the comparison starts one further on.
  EXPECT_EQ(std::vector<std::vector<double>>(pushed.begin() + 1, pushed.end()),
            (std::vector<std::vector<double>>{{0, 0, 2}, {0, 1, 2}, {0, 2, 2}, {0, 3, 2}}));
  // The scripted choice comes back as the stat in {1, 3, 1}: side 1, stat 3, by 1.
  run->Random().Choose(3);
  Hurt(kHero, 22);
  EXPECT_EQ(NumbersOf("debuff_push").back(), (std::vector<double>{1, 3, 1}));
}

// The price is tried at its edge: 5 gold is just enough and leaves 0, while 4 is refused with the
// gold kept, a tooltip shown and the wait set to -4.
TEST_F(Techniques, PaidGuardCostsFiveGoldEvenWithoutDice) {
  run->SetGlobal("g_gold", 5);
  Hurt(kHero, 12);
  EXPECT_EQ(Global("g_gold").Real(), 0);
  EXPECT_EQ(Cell("g_stat_value", kDef, kHero).Real(), 0);
  run->SetGlobal("g_gold", 4);
  SetField(battleId, "state", 1);
  SetField(battleId, "wait", 0);
  Hurt(kHero, 12);
  EXPECT_EQ(Global("g_gold").Real(), 4);
  EXPECT_EQ(Field(battleId, "wait").Real(), -4);
  EXPECT_STREQ(CallsOf("show_tooltip").back().args.at(0).Text(), "T3244");
}

TEST_F(Techniques, TheStunAndTheEquipmentTheft) {
  Hurt(kHero, 37);
  EXPECT_TRUE(battle::At(Field(battleId, "stun_spawn"), kHero).Truth());
  EXPECT_EQ(Field(battleId, "wait").Real(), -2);  // the player's discard holds the turn
  EXPECT_TRUE(Global("can_discard").Truth());
  Hurt(kEnemy, 37);
  // One call over both attacks: the hero's 37 waits for the player to discard, the enemy's hands
  // the choice to the AI.
  EXPECT_EQ(CallsOf("AI_discard_die").size(), 1u);
  // 29 takes from the equipment first, the bag only when nothing is worn.
  g_found = {{11, 2}};
  Hurt(kEnemy, 29);
  EXPECT_EQ(NumbersOf("item_delete").back(), (std::vector<double>{6, 2}));
  EXPECT_EQ(CallsOf("inv_count_type").size(), 1u);
}

TEST_F(Techniques, ATrapSpringsOnlyOnAHitThatDealtDamage) {
  Arm(kEnemy, 2, {.id = 46, .damage = 0, .trap = true});
  // Pointers are held by side: the hero's stands on slot 1, where his attack is armed, and the
  // enemy's on slot 2, where the trap is.
  run->SetGlobal("g_pointer", Array({1, 2, 0, 0}));
  // A hit that deals nothing (the enemy's one-hit ability) springs nothing.
  g_one_hit_ability = true;
  run->SetGlobal("dmg_received", Array({0, 1}));
  Arm(kHero, 1, {.id = 0, .damage = 1});
  run->SetGlobal("attack_result", "_hurt");
  Battle("inflict_wound", {kHero});
  EXPECT_FALSE(Field(battleId, "trap_is_active").Truth());
  // The backslash keeps two question marks and a dash from standing together, which compilers that
  // honour trigraphs would read as a tilde.
  EXPECT_TRUE(Traced("ABILITY IS A TRAP??\?----1"));

  // The attack and the trap stay armed as they were; this flag is all the test changes before the
  // second run.
  g_one_hit_ability = false;
  Battle("inflict_wound", {kHero});
  EXPECT_TRUE(Field(battleId, "trap_is_active").Truth());
  EXPECT_TRUE(Field(battleId, "trap_is_active_enemy").Truth());
  EXPECT_EQ(Field(battleId, "trap_id").Real(), 46);
  EXPECT_TRUE(Traced("AVENGE trap triggered!"));
  EXPECT_EQ(Cell("g_stat_value", kAtk, kEnemy).Real(), 3);
}

TEST_F(Techniques, TrapTwentySevenQueuesTwoDifferentStats) {
  Arm(kEnemy, 2, {.id = 27, .trap = true});
  run->SetGlobal("g_pointer", Array({1, 2, 0, 0}));
  Arm(kHero, 1, {.id = 0, .damage = 1});
  run->SetGlobal("attack_result", "_hurt");
  // Four choices for two pushes: stat 1 is taken once, its repeats add no push, and the 3 gives
  // the second stat. The empty script at the end shows that all four were drawn.
  run->Random().Choose(1).Choose(1).Choose(1).Choose(3);
  Battle("inflict_wound", {kHero});
  EXPECT_EQ(NumbersOf("debuff_push"), (std::vector<std::vector<double>>{{0, 1, 2}, {0, 3, 2}}));
  EXPECT_EQ(run->Random().Pending(), 0u);
}

TEST_F(Techniques, TrapsOfTheGemAndTheHighestDie) {
  Arm(kHero, 1, {.id = 0, .damage = 1});
  run->SetGlobal("attack_result", "_hurt");
  run->SetGlobal("g_pointer", Array({1, 2, 0, 0}));
  // 28 breaks the worn gem through the bag's slot-0 button.
  g_gem = 2;
  const Value gemSlot = Make(kObjInvBtn);
  SetField(gemSlot, "alignment", 2);
  SetField(gemSlot, "type", 0);
  Arm(kEnemy, 2, {.id = 28, .trap = true});
  Battle("inflict_wound", {kHero});
  EXPECT_EQ(Field(gemSlot, "gem_break_id").Real(), 2);
  // 59 against a hero without dice grants a stamina die of 1.
  Arm(kEnemy, 2, {.id = 59, .trap = true});
  // The hero's attack and the pointers still stand, so arming slot 2 again is enough to try this
  // trap. The die goes to side 1, the trap's owner.
  Battle("inflict_wound", {kHero});
  EXPECT_EQ(NumbersOf("dice_vfx_create").back(), (std::vector<double>{1, 4, 1}));
}

TEST_F(Techniques, TheWoundButtonsStandInTwoColumnsAboveTheirSidesPanels) {
  // A side gets one button more than its number: 2 gives types 2, 1 and 0, and 0 gives type 0
  // alone. The first stands at y 240, each next one 17 higher: 240, 223, 206.
  run->SetGlobal("g_attack_number", Array({2, 0}));
  // Left standing, these would be listed along with the four expected below.
  game_test::CallBuiltin("instance_destroy", {kObjWoundBtn});  // the battle's own, from its Create
  const Value heroPanel = Make(kObjHearts);
  SetField(heroPanel, "in_battle", true);
  SetField(heroPanel, "alignment", 0);
  const Value mapPanel = Make(kObjHearts);
  SetField(mapPanel, "in_battle", false);
  SetField(mapPanel, "alignment", 0);
  SetField(mapPanel, "ystart", 7);
  Battle("create_wound_buttons", {});
  std::vector<std::vector<double>> buttons;
  for (CInstance* b : run->Instances(kObjWoundBtn)) {
    buttons.push_back({run->Variable(b, "x").Real(), run->Variable(b, "y").Real(), run->Variable(b, "type").Real(),
                       run->Variable(b, "alignment").Real()});
  }
  EXPECT_EQ(buttons, (std::vector<std::vector<double>>{
                         {28, 240, 2, 0}, {28, 223, 1, 0}, {28, 206, 0, 0}, {391, 240, 0, 1}}));
  // Ten above the hero's top button at 206. The panel outside the battle has the same alignment
  // and must keep its 7.
  EXPECT_EQ(Field(heroPanel, "ystart").Real(), 196);
  EXPECT_EQ(Field(mapPanel, "ystart").Real(), 7);
}

TEST_F(Techniques, TheGemOfWindBlowsADieAway) {
  run->OverrideScript("ksl_Script_die_anim", Logged_die_anim);
  const Value die = Make(kObjDie);
  SetField(die, "x", 200);
  SetField(die, "y", 105);
  game_test::CallScript(Script("toggle_gem_of_wind"), {},
                        reinterpret_cast<KVObjectBase*>(run->Instances(kObjDie).at(0)));
  EXPECT_EQ(NumbersOf("vfx_create").back(), (std::vector<double>{200, 105, 109, 2}));
  ASSERT_FALSE(CallsOf("die_anim").empty());
  EXPECT_STREQ(CallsOf("die_anim").back().args.at(0).Text(), "_spawn_reverse");
  EXPECT_EQ(NumbersOf("sound_play").back(), std::vector<double>{195});
  // The icon's alarm below is also 12, so the die and its icon run out together.
  EXPECT_EQ(run->Alarm(run->Instances(kObjDie).at(0), 0), 12);
  CInstance* icon = run->Instances(battle::kObjFlyingIcon).at(0);
  EXPECT_EQ(run->Variable(icon, "sprite_index").Real(), 50);
  EXPECT_EQ(run->Variable(icon, "target_x").Real(), 120);
  EXPECT_EQ(run->Variable(icon, "target_y").Real(), 242);
  EXPECT_EQ(run->Variable(icon, "spd").Real(), 0.025);
  EXPECT_EQ(run->Alarm(icon, 0), 12);
}

}  // namespace
}  // namespace battle_test
