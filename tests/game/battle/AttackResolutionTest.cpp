// Attack resolution: the outcome order, the staging of an attack (wash, state, voice, the wait
// until its impact) and the Greed's three-call theft.
#include <algorithm>

#include "tests/game/battle/AttackFakes.h"

namespace battle_test {
namespace {

using namespace battle;

class Resolution : public AttackRun {
 protected:
  std::string Resolve(int32_t side) {
    Battle("after_calculating_attack_result", {side});
    return Result();
  }
};

TEST_F(Resolution, TheFirstRuleThatAppliesDecidesTheOutcome) {
  const struct {
    const char* what;
    int32_t side, acc, atk, def;
    bool connects = true;
    bool heroDodge = false;
    int32_t fastest = 0, ability = -1;
    int32_t foeWounds = 0;
    const char* enemy = "weasel";
    int32_t quest = 2, heroClass = 0, heroStamina = 0;
    bool challenge = false;
    int32_t feather = 0;
    const char* outcome = "";
    bool buff = false;
  } kCases[] = {
      {.what = "ACC equal to the slot reaches it", .side = kHero, .acc = 2, .atk = 5, .def = 1, .outcome = "_hurt"},
      {.what = "ACC one less dodges", .side = kHero, .acc = 1, .atk = 5, .def = 1, .outcome = "_dodge"},
      {.what = "out of reach comes before not connecting", .side = kHero, .acc = 1, .atk = 5, .def = 1, .connects = false, .outcome = "_dodge"},
      {.what = "a technique in reach hurts without connecting", .side = kHero, .acc = 2, .atk = 0, .def = 9, .connects = false, .outcome = "_hurt",
       .buff = true},
      {.what = "ATK equal to DEF is a parry", .side = kHero, .acc = 2, .atk = 4, .def = 4, .outcome = "_parry"},
      {.what = "one more ATK connects", .side = kHero, .acc = 2, .atk = 5, .def = 4, .outcome = "_hurt"},
      {.what = "the hero's dodge when it acts first", .side = kEnemy, .acc = 2, .atk = 5, .def = 1, .heroDodge = true, .outcome = "_dodge"},
      {.what = "no dodge when the enemy acts first", .side = kEnemy, .acc = 2, .atk = 5, .def = 1, .heroDodge = true, .fastest = 1, .outcome = "_hurt"},
      {.what = "ability 10 dodges the hero acting second", .side = kHero, .acc = 2, .atk = 5, .def = 1, .fastest = 1, .ability = 10,
       .outcome = "_dodge"},
      {.what = "a lethal hit kills", .side = kHero, .acc = 2, .atk = 5, .def = 1, .foeWounds = 2, .outcome = "_death"},
      {.what = "quest 1: the enemy never kills", .side = kEnemy, .acc = 2, .atk = 5, .def = 1, .foeWounds = 2, .quest = 1, .outcome = "_hurt"},
      {.what = "the necromancer survives the story", .side = kHero, .acc = 2, .atk = 5, .def = 1, .foeWounds = 2, .enemy = "necromancer",
       .outcome = "_hurt"},
      {.what = "the necromancer dies in a challenge", .side = kHero, .acc = 2, .atk = 5, .def = 1, .foeWounds = 2, .enemy = "necromancer",
       .challenge = true, .outcome = "_death"},
      {.what = "class 3 with 5 stamina survives", .side = kEnemy, .acc = 2, .atk = 5, .def = 1, .foeWounds = 2, .heroClass = 3, .heroStamina = 5,
       .outcome = "_hurt"},
      {.what = "the feather's dry run keeps the hero alive", .side = kEnemy, .acc = 2, .atk = 5, .def = 1, .foeWounds = 2, .feather = 1,
       .outcome = "_hurt"},
  };
  for (const auto& c : kCases) {
    const int32_t foe = 1 - c.side;
    Arm(c.side, 2, {.id = 0, .damage = 1, .connects = c.connects});
    Arm(foe, 1, {.id = 0});
    Stats(c.side, {c.atk, 0, c.acc, 0, c.side == kHero ? c.heroStamina : 0});
    Stats(foe, {0, c.def, 0, 0, foe == kHero ? c.heroStamina : 0});
    run->SetGlobal("dodge", c.heroDodge);
    run->SetGlobal("fastest_player", c.fastest);
    run->SetGlobal("g_enemy_ability", c.ability);
    run->SetGlobal("g_wounds", Array({foe == kHero ? c.foeWounds : 0, foe == kEnemy ? c.foeWounds : 0}));
    run->SetGlobal("g_character_name", Array({"fleet", c.enemy}));
    run->SetGlobal("g_current_quest", c.quest);
    run->SetGlobal("g_character_class", c.heroClass);
    run->SetGlobal("g_challenge_mode", c.challenge);
    g_held = {{99, c.feather}};
    const size_t shines = CallsOf("set_icon_shine").size();
    EXPECT_EQ(Resolve(c.side), c.outcome) << c.what;
    EXPECT_EQ(Global("attack_buff").Truth(), c.buff) << c.what;
    // The outcome is only decided: nobody is wounded yet.
    EXPECT_EQ(Of("g_wounds", foe).Real(), c.foeWounds) << c.what;
    const bool shone = CallsOf("set_icon_shine").size() > shines;
    EXPECT_EQ(shone, (c.heroDodge && c.fastest == 0) || c.ability == 10) << c.what;
  }
}

TEST_F(Resolution, TheAttackIsStagedAndTimedToItsImpact) {
  Arm(kHero, 1, {.id = 5, .damage = 2});
  Arm(kEnemy, 1, {.id = 0});
  Stats(kHero, {5, 0, 3, 0, 0});
  Battle("calculate_attack_result", {kHero});
  EXPECT_EQ(Field(battleId, "hud_attack_id").Real(), 5);
  EXPECT_STREQ(Field(battleId, "hud_attack_string").Text(), "T3223");  // the text of attack 5
  EXPECT_EQ(Field(battleId, "hud_attack_time").Real(), 1);
  EXPECT_EQ(Result(), "_hurt");
  // Attack 5 flashes the background with its sound; the fleet's voice follows.
  EXPECT_EQ(Field(bg, "atk_bright_dest").Real(), 0.5);
  EXPECT_EQ(Field(bg, "buf_col").Real(), 16777215);
  EXPECT_EQ(Field(bg, "buf_col2").Real(), 10066329);
  const auto sounds = NumbersOf("sound_play");
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0], std::vector<double>{144});
  EXPECT_EQ(sounds[1][0], game_test::CallBuiltin("asset_get_index", {"snd_fleet_attack"}).Real());
  EXPECT_STREQ(battle::At(Field(battleId, "current_state"), kHero).Text(), "_attack");
  // Frames 0..2 of the fleet's attack, 18 steps; the particles peak 3 x 4 steps before: the
  // controller chose the dazed burst of slot 1, to the right of the weasel.
  EXPECT_EQ(Field(battleId, "wait").Real(), 18);
  EXPECT_EQ(Field(fx, "attacker").Real(), kHero);
  EXPECT_EQ(Field(fx, "particle_climax").Real(), 4);
  EXPECT_EQ(Field(fx, "particle_object_type").Real(), 65);
  EXPECT_EQ(Field(fx, "particle_sprite").Real(), 756);
  EXPECT_EQ(Field(fx, "particle_x").Real(), 64);
  EXPECT_EQ(Field(fx, "particle_y").Real(), 10);
  EXPECT_EQ(run->Alarm(run->Instances(kObjFxController).at(0), 0), 6);
  EXPECT_TRUE(Traced("p--0"));

  // A technique waits 60 steps, idles and washes the background over the caster.
  Arm(kHero, 1, {.id = 3, .connects = false});
  Battle("after_calculating_attack_result", {kHero});
  EXPECT_TRUE(Global("attack_buff").Truth());
  EXPECT_EQ(Field(battleId, "wait").Real(), 60);
  EXPECT_EQ(std::string(battle::At(Field(battleId, "current_state"), kHero).Text()).rfind("_idle", 0), 0u);
  EXPECT_EQ(Field(bg, "buf_col").Real(), 10066329);
  EXPECT_EQ(Field(bg, "buf_alpha_dest").Real(), 1);
  EXPECT_TRUE(battle::At(Field(battleId, "buff_used"), kHero).Truth());
  EXPECT_EQ(NumbersOf("hfx_set").back(), (std::vector<double>{3, 1}));

  // An attack out of reach: the animation time less 6, the voice plays, no particles (the
  // controller keeps the burst and the climax of the first attack).
  Arm(kHero, 4, {.id = 0, .connects = false});
  Battle("after_calculating_attack_result", {kHero});
  EXPECT_EQ(Result(), "_dodge");
  EXPECT_FALSE(Global("attack_buff").Truth());
  EXPECT_EQ(Field(battleId, "wait").Real(), 12);
  EXPECT_EQ(Field(fx, "particle_climax").Real(), 4);
  EXPECT_EQ(run->Alarm(run->Instances(kObjFxController).at(0), 0), 6);
}

// Each attack that connects asks the room's particle controller for its burst: by the
// attacker's slot the burst object, sprite, climax and smoke; by the defender the offset; the
// controller's alarm then fires 3 x climax steps before the attack's wait is over (at least 1).
TEST_F(Resolution, EachConnectingAttackChoosesItsBurstBySlotAndDefender) {
  const struct {
    int32_t side, slot;
    const char* enemy;
    int32_t object, sprite, climax;
    bool smoke;
    int32_t x, y;
  } kCases[] = {
      {kHero, 1, "kohler", 65, 756, 4, false, 64, -10},  {kHero, 2, "weasel", 23, 814, 10, false, 64, 10},
      {kHero, 3, "badger", 52, 507, 10, true, 64, 10},    {kEnemy, 4, "weasel", 53, 874, 10, true, -64, 10},
      {kEnemy, 5, "crab", 45, 340, 10, true, -64, 10},    {kHero, 6, "skeleton", 19, 502, 10, false, 64, 10},
      {kHero, 7, "graverobber", 74, 843, 27, false, 64, 10},
      // A slot beyond the table and a defender the table lacks keep the last choice (no smoke).
      {kHero, 8, "necromancer", 74, 843, 27, false, 64, 10},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.slot);
    const int32_t foe = 1 - c.side;
    Arm(c.side, c.slot, {.id = 0, .damage = 1});
    Stats(c.side, {5, 0, 9, 0, 0});
    Stats(foe, {0, 1, 0, 0, 0});
    run->SetGlobal("g_character_name", Array({"fleet", c.enemy}));
    ASSERT_EQ(Resolve(c.side), "_hurt");
    EXPECT_EQ(Field(fx, "attacker").Real(), c.side);
    EXPECT_EQ(Field(fx, "particle_object_type").Real(), c.object);
    EXPECT_EQ(Field(fx, "particle_sprite").Real(), c.sprite);
    EXPECT_EQ(Field(fx, "particle_climax").Real(), c.climax);
    EXPECT_EQ(Field(fx, "particle_smoke").Truth(), c.smoke);
    EXPECT_EQ(Field(fx, "particle_x").Real(), c.x);
    EXPECT_EQ(Field(fx, "particle_y").Real(), c.y);
    const double wait = Field(battleId, "wait").Real();
    EXPECT_EQ(run->Alarm(run->Instances(kObjFxController).at(0), 0), std::max(1.0, wait - 3 * c.climax));
  }
}

TEST_F(Resolution, AVoiceTheDataLacksPlaysNothing) {
  run->SetGlobal("g_character_name", Array({"fleet", "no_such_enemy"}));
  Arm(kEnemy, 1, {.id = 0});
  Stats(kEnemy, {5, 0, 3, 0, 0});
  Battle("after_calculating_attack_result", {kEnemy});
  EXPECT_TRUE(CallsOf("sound_play").empty());
}

TEST_F(Resolution, TheLightFootedHeroDodgesAHurtingAttackForThreeStamina) {
  run->SetGlobal("g_character_class", 2);
  Arm(kEnemy, 1, {.id = 0});
  Stats(kEnemy, {5, 0, 2, 0, 0});
  Stats(kHero, {0, 1, 0, 0, 4});
  EXPECT_EQ(Resolve(kEnemy), "_dodge");
  EXPECT_TRUE(Global("apply_slade_dodge").Truth());
  EXPECT_TRUE(Global("dodge").Truth());
  EXPECT_EQ(Cell("g_stat_value", kSta, kHero).Real(), 1);
  EXPECT_TRUE(battle::At(Field(battleId, "used_sta_this_turn"), kHero).Truth());
  EXPECT_TRUE(Field(battleId, "slade_evaded_this_turn").Truth());
  const auto shines = Shines();
  EXPECT_NE(std::find(shines.begin(), shines.end(), std::vector<double>{0, 30, 0}), shines.end());
}

class Greed : public Resolution {
 protected:
  void SetUp() override {
    Resolution::SetUp();
    if (!run) return;
    run->SetGlobal("g_character_name", Array({"fleet", "greed"}));
    Stats(kEnemy, {5, 0, 3, 0, 0});
    Stats(kHero, {0, 1, 0, 0, 0});
    bag0 = Button(2, 0, 100);
    bag1 = Button(2, 1, 120);
    worn0 = Button(6, 0, 200);
  }
  Value Button(int32_t container, int32_t slot, double x) {
    const Value b = Make(kObjInvBtn);
    SetField(b, "alignment", container);
    SetField(b, "type", slot);
    SetField(b, "x", x);
    return b;
  }
  // The bump alarm of the buttons, in the order they were made (bag 0, bag 1, equipment 0).
  std::vector<int32_t> Bumps() const {
    std::vector<int32_t> out;
    for (CInstance* b : run->Instances(kObjInvBtn)) out.push_back(run->Alarm(b, 4));
    return out;
  }
  size_t Pointers() const { return run->Instances(kObjGreedPointer).size(); }
  Value bag0, bag1, worn0;
};

TEST_F(Greed, NothingToTakeFallsBackOnTheAttacksEffectOverThreeCalls) {
  Arm(kEnemy, 1, {.id = 49});
  // 1st call: the buttons bump 10 steps apart, the pointer starts at the bag's slot 0.
  Battle("after_calculating_attack_result", {kEnemy});
  EXPECT_EQ(ControlAlarm(10), 101);
  EXPECT_EQ(Pointers(), 1u);
  EXPECT_EQ(Bumps(), (std::vector<int32_t>{1, 41, 11}));
  EXPECT_FALSE(Global("greed_attack_result_first_call").Truth());
  EXPECT_EQ(Global("greed_attack_result_player").Real(), kEnemy);
  EXPECT_EQ(Global("attack_result").Text(), std::string(""));  // not resolved yet

  // 2nd call: the picked type and then the other are missing: the pointer goes.
  run->Random().Choose(7);
  Battle("after_calculating_attack_result", {kEnemy});
  EXPECT_EQ(ControlAlarm(10), 50);
  EXPECT_TRUE(Global("greed_attack_result_apply_effect").Truth());
  EXPECT_EQ(Pointers(), 0u);
  const auto searched = NumbersOf("inv_count_type");
  ASSERT_EQ(searched.size(), 2u);
  EXPECT_EQ(searched[0][0], 7);
  EXPECT_EQ(searched[1][0], 3);
  EXPECT_EQ(NumbersOf("vfx_create").back()[2], 795);
  EXPECT_EQ(Global("attack_result").Text(), std::string(""));

  // 3rd call: the Greed's ATK +2, then the attack resolves.
  Battle("after_calculating_attack_result", {kEnemy});
  EXPECT_EQ(Cell("g_stat_value", kAtk, kEnemy).Real(), 7);
  EXPECT_EQ(NumbersOf("spawn_buff_num").back(), (std::vector<double>{1, 0, 2}));
  EXPECT_EQ(Result(), "_hurt");
  EXPECT_EQ(Field(battleId, "wait").Real(), 12);  // two frames of the weasel's attack
}

TEST_F(Greed, AnItemTakenResolvesInTheSameCallAndWaitsLonger) {
  Arm(kEnemy, 1, {.id = 49});
  Battle("after_calculating_attack_result", {kEnemy});
  g_found = {{3, 4}};
  run->Random().Choose(7);
  Battle("after_calculating_attack_result", {kEnemy});
  EXPECT_EQ(NumbersOf("item_consume"), (std::vector<std::vector<double>>{{2, 4}}));
  EXPECT_EQ(Result(), "_hurt");
  EXPECT_EQ(Field(battleId, "wait").Real(), 8 + 46);
  EXPECT_STRNE(battle::At(Field(battleId, "current_state"), kEnemy).Text(), "_attack");
  EXPECT_EQ(Pointers(), 1u);  // the pointer stays with the taken item
}

TEST_F(Greed, TheGemAttackBreaksAWornGemAndResolvesAtOnce) {
  Arm(kEnemy, 1, {.id = 52});
  g_gem = 3;
  Battle("after_calculating_attack_result", {kEnemy});
  Battle("after_calculating_attack_result", {kEnemy});
  EXPECT_EQ(Field(bag0, "gem_break_id").Real(), 3);
  EXPECT_EQ(Field(bag0, "gem_break_time").Real(), 0);
  const Value pointer = game_test::CallBuiltin("instance_find", {kObjGreedPointer, 0});
  EXPECT_TRUE(Field(pointer, "payoff").Truth());
  EXPECT_EQ(Field(pointer, "target_x").Real(), 100);
  EXPECT_EQ(Result(), "_hurt");
  EXPECT_EQ(Field(battleId, "wait").Real(), 12);  // no theft, no extension
  EXPECT_STREQ(battle::At(Field(battleId, "current_state"), kEnemy).Text(), "_attack");
}

TEST_F(Greed, TheLightFootedDodgeDefersTheAttackWithoutItsItemPhase) {
  run->SetGlobal("g_character_class", 2);
  Stats(kHero, {0, 1, 0, 0, 5});
  Arm(kEnemy, 1, {.id = 50});
  Battle("after_calculating_attack_result", {kEnemy});
  g_found = {{4, 2}};
  Battle("after_calculating_attack_result", {kEnemy});
  EXPECT_EQ(ControlAlarm(10), 70);
  EXPECT_TRUE(Global("greed_attack_result_calculate_effect").Truth());
  const size_t searches = CallsOf("inv_count_type").size();
  // The controller's alarm 10 resumes it: resolved with no further search.
  run->Frames(71);
  EXPECT_EQ(CallsOf("inv_count_type").size(), searches);
  EXPECT_EQ(Result(), "_dodge");
}

}  // namespace
}  // namespace battle_test
