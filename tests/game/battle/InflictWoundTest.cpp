// Inflicting an attack: the outcome carried out, its riders (coin theft, the bottom row's
// rewards, the classes' stamina), the wound on the body and the schedule of the second attack.
#include "tests/game/battle/AttackFakes.h"

namespace battle_test {
namespace {

using namespace battle;

class Wound : public AttackRun {
 protected:
  void SetUp() override {
    AttackRun::SetUp();
    if (!run || HasFatalFailure()) return;
    run->LogInsteadOf<"update_coins">();  // the coins paid are read from the call log
    run->LogInsteadOf<"increase_steam_stat">();
    run->LogInsteadOf<"award_achievement">();
  }
  // The side's attack from `slot`, already resolved to `outcome`.
  void Inflict(int32_t side, const char* outcome, bool buff = false) {
    run->SetGlobal("attack_result", outcome);
    run->SetGlobal("attack_buff", buff);
    Battle("inflict_wound", {side});
  }
  size_t Coins() const { return run->Instances(battle::kObjFlyingIcon).size(); }
};

TEST_F(Wound, AHurtWoundsTheDefenderMarksTheBodyAndSchedulesTheSecondAttack) {
  Arm(kHero, 2, {.id = 0, .damage = 1, .duration = 3});
  Arm(kEnemy, 1, {.id = 0});
  const size_t from = run->Calls().size();
  Inflict(kHero, "_hurt");
  EXPECT_EQ(Of("g_wounds", kEnemy).Real(), 1);
  EXPECT_EQ(Cell("g_body", 2, kEnemy).Real(), 3);
  EXPECT_EQ(NumbersOf("vfx_create").back()[2], 935);  // the hit of the top rows
  EXPECT_EQ(Sequence({"set_screenshake", "play_hit_sound", "hfx_set", "spawn_damage_num"}, from),
            (std::vector<std::string>{"set_screenshake", "play_hit_sound", "spawn_damage_num", "hfx_set",
                                      "spawn_damage_num"}));
  EXPECT_EQ(NumbersOf("spawn_damage_num").back(), (std::vector<double>{kHero, 1}));
  // The first attack holds the controller and arms alarm 6: 40 + the turn extension 30.
  EXPECT_EQ(Field(battleId, "wait").Real(), -4);
  EXPECT_EQ(ControlAlarm(6), 70);
  EXPECT_EQ(Field(bg, "atk_bright_dest").Real(), 1);
  EXPECT_EQ(Field(bg, "buf_alpha_dest").Real(), 0.25);

  // The second attack schedules nothing (a new schedule would take the longer extension).
  SetField(battleId, "state", 1);
  SetField(battleId, "wait", 0);
  SetField(battleId, "turn_extend", 100);
  Arm(kEnemy, 1, {.id = 0, .damage = 1});
  Inflict(kEnemy, "_hurt");
  EXPECT_EQ(Of("g_wounds", kHero).Real(), 1);
  EXPECT_EQ(Field(battleId, "wait").Real(), 0);
  EXPECT_EQ(ControlAlarm(6), 70);
}

TEST_F(Wound, TheDelayBeforeTheSecondAttackByEnemyAndPassives) {
  const struct {
    const char* enemy;
    bool mirror;
    bool pause;
    int32_t before, alarm;
  } kCases[] = {
      {"weasel", false, false, -1, 70},       {"necromancer", false, false, -1, 85},
      {"water_digger", false, false, -1, 100}, {"weasel", true, false, -1, 210},
      {"weasel", false, false, -10, -10},      {"weasel", false, true, -1, -1},
  };
  Arm(kHero, 1, {.id = 0, .damage = 1});
  for (const auto& c : kCases) {
    run->SetGlobal("g_character_name", Array({"fleet", c.enemy}));
    run->SetGlobal("g_pause_setting", c.pause);
    SetField(battleId, "state", 0);
    SetField(battleId, "wait", 0);
    SetField(battleId, "magic_mirror_triggered", c.mirror);
    SetControlAlarm(6, c.before);
    const size_t tooltips = CallsOf("show_tooltip").size();
    Inflict(kHero, "_parry");
    EXPECT_EQ(ControlAlarm(6), c.alarm) << c.enemy << c.mirror << c.pause;
    EXPECT_EQ(Field(battleId, "wait").Real(), -4) << c.enemy;
    EXPECT_EQ(CallsOf("show_tooltip").size() - tooltips, c.pause ? 1u : 0u) << c.enemy;
  }
  // With the pause setting the player continues: the prompt waits 40 steps.
  EXPECT_STREQ(CallsOf("show_tooltip").back().args.at(0).Text(), "T925");
  EXPECT_EQ(CallsOf("show_tooltip").back().args.at(4).Real(), 40);
}

TEST_F(Wound, TheHerosCoinTheftStopsAtNineInABattleOrTwentyGoldInAChallenge) {
  Arm(kHero, 1, {.id = 1, .damage = 1});
  run->SetGlobal("g_life", Array({3, 99}));
  for (int32_t theft = 0; theft < 4; ++theft) {
    SetField(battleId, "state", 1);
    const size_t coins = Coins();
    Inflict(kHero, "_hurt");
    EXPECT_EQ(Coins() - coins, theft < 3 ? 5u : 0u) << theft;
    EXPECT_EQ(Global("g_gold_robbed").Real(), theft < 3 ? 3 * (theft + 1) : 9) << theft;
  }
  EXPECT_EQ(CallsOf("update_coins").size(), 3u);

  run->SetGlobal("g_challenge_mode", true);
  run->SetGlobal("g_gold_robbed", 0);
  run->SetGlobal("g_gold", 19);
  Inflict(kHero, "_hurt");
  EXPECT_EQ(Global("g_gold_robbed").Real(), 0);  // a challenge never counts
  EXPECT_EQ(CallsOf("update_coins").size(), 4u);
  run->SetGlobal("g_gold", 20);
  Inflict(kHero, "_hurt");
  EXPECT_EQ(CallsOf("update_coins").size(), 4u);

  // The enemy's theft always sends its coins, toward the thief.
  const size_t coins = Coins();
  Arm(kEnemy, 1, {.id = 1, .damage = 1});
  Inflict(kEnemy, "_hurt");
  EXPECT_EQ(Coins() - coins, 5u);
  EXPECT_EQ(NumbersOf("update_coins").back(), std::vector<double>{-3});
  const Value coin = game_test::CallBuiltin("instance_find", {battle::kObjFlyingIcon, int32_t(Coins() - 1)});
  EXPECT_EQ(Field(coin, "sprite_index").Real(), 386);
  EXPECT_EQ(Field(coin, "target_x").Real(), game_test::CallScript(Script("get_character_x"), {kEnemy}).Real());
}

TEST_F(Wound, TheBottomRowsRewardsAndTheDeathsOfAHit) {
  // Slot 7 by the hero: stamina for each item 131 (none held: 0) and its shine; a kill there counts.
  Arm(kHero, 7, {.id = 0, .damage = 1});
  run->SetGlobal("g_wounds", Array({0, 2}));
  Inflict(kHero, "_death");
  EXPECT_EQ(NumbersOf("vfx_create").back()[2], 1028);
  EXPECT_EQ(NumbersOf("hfx_set").back(), (std::vector<double>{6, 0}));
  const auto shines = Shines();
  EXPECT_NE(std::find(shines.begin(), shines.end(), std::vector<double>{1, 131, 0}), shines.end());
  EXPECT_EQ(CallsOf("increase_steam_stat").size(), 1u);
  EXPECT_STREQ(CallsOf("increase_steam_stat").at(0).args.at(0).Text(), "ACC");
  EXPECT_EQ(Field(battleId, "state").Real(), 3);
  EXPECT_EQ(Field(battleId, "wait").Real(), 1);  // a kill schedules nothing
  EXPECT_EQ(ControlAlarm(6), -1);
  // The grants of a hero's hit: item 133, and item 144 against an enemy with one life left.
  const auto grants = NumbersOf("spawn_dice_from_item");
  EXPECT_EQ(grants.at(grants.size() - 1), (std::vector<double>{133, 0, 2}));
  EXPECT_FALSE(Traced("entered not death"));

  // Quest 1: the hero's defeat is the story's scene.
  run->SetGlobal("g_current_quest", 1);
  run->SetGlobal("g_wounds", Array({2, 0}));
  SetField(battleId, "state", 1);
  SetField(battleId, "wait", 0);
  Arm(kEnemy, 1, {.id = 0, .damage = 1});
  Inflict(kEnemy, "_hurt");
  EXPECT_EQ(run->Alarm(run->Instances(kObjBattle).at(0), 4), 150);
  EXPECT_EQ(Field(battleId, "wait").Real(), -4);
  EXPECT_STREQ(battle::At(Field(battleId, "current_state"), kHero).Text(), "_death");
  EXPECT_TRUE(Traced("entered not death"));
}

TEST_F(Wound, ParriesAndDodgesOfTheEnemysAttackAnswerWithTheGuardItemsFirst) {
  Arm(kEnemy, 1, {.id = 0, .damage = 1});
  for (const char* outcome : {"_parry", "_dodge"}) {
    const size_t from = run->Calls().size();
    Inflict(kEnemy, outcome);
    EXPECT_EQ(Sequence({"spawn_dice_from_item", "set_icon_shine", "vfx_create"}, from),
              (std::vector<std::string>{"spawn_dice_from_item", "set_icon_shine", "vfx_create"}))
        << outcome;
    EXPECT_EQ(NumbersOf("spawn_dice_from_item").back(), (std::vector<double>{127, 3, 2})) << outcome;
    EXPECT_EQ(Of("g_wounds", kHero).Real(), 0) << outcome;
  }
  EXPECT_EQ(Field(battleId, "pirate_hook_activated").Real(), 2);
  EXPECT_EQ(NumbersOf("sound_play"), (std::vector<std::vector<double>>{{62}, {58}}));

  // The hero's own parry calls neither.
  const size_t grants = CallsOf("spawn_dice_from_item").size();
  Arm(kHero, 1, {.id = 0, .damage = 1});
  Inflict(kHero, "_parry");
  EXPECT_EQ(CallsOf("spawn_dice_from_item").size(), grants);
}

TEST_F(Wound, TheHookPaysFiveCoinsPerHookThreeTimesABattle) {
  const struct {
    bool challenge;
    int32_t gold, hooks;
  } kCases[] = {{false, 0, 2}, {false, 0, 0}, {true, 19, 1}, {true, 20, 1}};
  for (const auto& c : kCases) {
    run->SetGlobal("g_challenge_mode", c.challenge);
    run->SetGlobal("g_gold", c.gold);
    g_held = {{129, c.hooks}};
    SetField(battleId, "pirate_hook_activated", 0);
    const size_t coins = CallsOf("update_coins").size();
    const size_t shines = Shines().size();
    for (int32_t i = 0; i < 4; ++i) Battle("activate_pirate_hook", {});
    const int32_t paid = (c.challenge && c.gold >= 20) ? 0 : (c.challenge ? 4 : 3);
    EXPECT_EQ(CallsOf("update_coins").size() - coins, size_t(paid * c.hooks)) << c.gold;
    EXPECT_EQ(Shines().size() - shines, size_t(paid)) << c.gold;  // also without a hook
    EXPECT_EQ(Field(battleId, "pirate_hook_activated").Real(), c.challenge ? 0 : 3) << c.gold;
  }
  run->SetGlobal("g_bait_tutorial", true);
  const size_t shines = Shines().size();
  Battle("activate_pirate_hook", {});
  EXPECT_EQ(Shines().size(), shines);
}

TEST_F(Wound, TheClassesStaminaRulesOnAHit) {
  run->SetGlobal("g_character_class", 1);
  Stats(kHero, {0, 0, 0, 0, 6});
  Arm(kHero, 1, {.id = 0, .damage = 1});
  Inflict(kHero, "_hurt");
  EXPECT_EQ(Cell("g_stat_value", kSta, kHero).Real(), 4);  // pays 2 for a hit
  SetField(battleId, "state", 1);
  Arm(kEnemy, 1, {.id = 0, .damage = 1});
  Inflict(kEnemy, "_parry");
  EXPECT_EQ(Cell("g_stat_value", kSta, kHero).Real(), 6);  // earns 2 for a guard
  // Attack 17 with 3 stamina hits for 2 at the cost of 3.
  run->SetGlobal("g_character_class", 0);
  Arm(kHero, 1, {.id = 17, .damage = 1});
  run->SetGlobal("g_wounds", Array({0, 0}));
  Inflict(kHero, "_hurt");
  EXPECT_EQ(Of("g_wounds", kEnemy).Real(), 2);
  EXPECT_EQ(Cell("g_stat_value", kSta, kHero).Real(), 3);
  EXPECT_EQ(NumbersOf("sound_play").back(), std::vector<double>{29});
  EXPECT_EQ(NumbersOf("set_screenshake").back(), (std::vector<double>{60, 1.5}));
}

TEST_F(Wound, CanInflictWoundAsksAboutTheSelectedAttacksIdNotItsSlotNumber) {
  Arm(kHero, 2, {.id = 9});
  Stats(kHero, {5, 0, 0, 0, 0});
  Stats(kEnemy, {0, 4, 0, 0, 0});
  EXPECT_TRUE(Battle("can_inflict_wound", {kHero}).Truth());
  // The enemy's button of slot 3 shows attack 9 and its wound is on.
  const Value button = Make(kObjWoundBtn);
  SetField(button, "alignment", kEnemy);
  SetField(button, "type", 3);
  SetCell("g_wound_id", kEnemy, 3, 9);
  SetCell("g_body", 3, kHero, 2);
  EXPECT_FALSE(Battle("can_inflict_wound", {kHero}).Truth());
  SetCell("g_body", 3, kHero, 0);
  Stats(kEnemy, {0, 5, 0, 0, 0});
  EXPECT_FALSE(Battle("can_inflict_wound", {kHero}).Truth());  // raw ATK must beat raw DEF
  Arm(kHero, 0, {.id = 9});
  Stats(kEnemy, {0, 0, 0, 0, 0});
  EXPECT_FALSE(Battle("can_inflict_wound", {kHero}).Truth());  // never from slot 0
}

}  // namespace
}  // namespace battle_test
