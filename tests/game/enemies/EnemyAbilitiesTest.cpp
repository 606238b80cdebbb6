// The opponent's set-up at the start of a battle: impact frame, innate and extra abilities as
// enemy status icons, the opponents' passives, bomb resistance and the tutorial adjustments.
#include "tests/game/enemies/EnemyAITestSupport.h"

namespace enemies_test {
namespace {

using namespace battle;

// Fixture for the opponent's set-up. A test fills the globals and battle fields that
// generate_enemy reads, runs it with the battle controller as the calling instance, then reads the
// outcome from globals, battle fields and status icons. SetUp starts from no icons, no boss,
// difficulty 1 and both passive flags down, so an icon a test finds was made during that test.
class EnemyAbilities : public EnemyAIRun {
 protected:
  void SetUp() override {
    EnemyAIRun::SetUp();
    if (!run) return;
    game_test::CallBuiltin("instance_destroy", {kObjStatusEffect});
    run->SetGlobal("boss", false);
    run->SetGlobal("test_current_enemy", -4);
    run->SetGlobal("g_difficulty", 1);
    SetField(battleId, "greeds_passive_shown", false);
    SetField(battleId, "fleet_mon_passive", false);
  }
  // The icon indices of a side, oldest first.
  std::vector<double> Icons(int32_t side) const {
    std::vector<double> out;
    for (CInstance* icon : run->Instances(kObjStatusEffect)) {
      // Icons of both sides share one object type, so only the alignment tells them apart.
      if (run->Variable(icon, "alignment") == Value(side)) out.push_back(run->Variable(icon, "index").Real());
    }
    return out;
  }
  void Generate(const char* id) { Enemy("generate_enemy", {id}, battleSelf); }
};

// An ability's icon index is the ability plus 16: 5 gives 21, 3 gives 19, 12 gives 28. The other
// icons in a row come from extra abilities or passives. The fleet has ability -1 and still shows
// two. At difficulty 0 the corrupted badger keeps ability 5 in the global but gets no icon.
TEST_F(EnemyAbilities, EachOpponentGetsItsFrameAbilitiesAndBombResistance) {
  struct Case {
    const char* id;
    bool boss;
    int32_t difficulty;
    double frame;
    double ability;
    std::vector<double> icons;
    bool bombRes;
  };
  const Case cases[] = {
      {"corrupted_badger", false, 1, 7, 5, {21}, true},
      {"corrupted_badger", false, 0, 7, 5, {}, true},
      {"graverobber", true, 1, 7, 3, {19, 21, 18}, false},
      {"fleet", true, 1, 11, -1, {34, 32}, true},
      {"kohler", false, 1, 13, 4, {20}, false},
      {"weasel", false, 1, 3, -1, {}, false},
      {"greed", false, 1, 12, 12, {28, 33}, false},
  };
  // The rows share one battle, so icons and greed's flag are cleared each time; otherwise a row
  // would inherit the previous row's icons.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + (c.boss ? " boss" : "") + " difficulty " + std::to_string(c.difficulty));
    game_test::CallBuiltin("instance_destroy", {kObjStatusEffect});
    SetField(battleId, "greeds_passive_shown", false);
    run->SetGlobal("boss", c.boss);
    run->SetGlobal("g_difficulty", c.difficulty);
    // Primed with the opposite of the expected value, so a set-up that never writes the flag
    // fails.
    run->SetGlobal("bomb_res", !c.bombRes);
    Generate(c.id);
    EXPECT_EQ(battle::At(Global("g_impact_frame"), kEnemy).Real(), c.frame);
    EXPECT_EQ(Global("g_enemy_ability").Real(), c.ability);
    EXPECT_EQ(Icons(kEnemy), c.icons);
    EXPECT_EQ(Global("bomb_res").Truth(), c.bombRes);
    EXPECT_FALSE(Global("in_building").Truth());
    EXPECT_EQ(Global("dice_drafted").Real(), 0);
  }
  // No row resets this flag, so it must also survive the opponents generated after the fleet.
  EXPECT_TRUE(Field(battleId, "fleet_mon_passive").Truth());
}

TEST_F(EnemyAbilities, AbilityFiveAtDifficultyZeroIsABossesOnly) {
  run->SetGlobal("g_difficulty", 0);
  Enemy("add_enemy_ability", {5});
  EXPECT_TRUE(Icons(kEnemy).empty());
  run->SetGlobal("boss", true);
  Enemy("add_enemy_ability", {5});
  Enemy("add_enemy_ability", {5});  // held already: nothing more
  // Asserted rather than expected, because back() below needs a non-empty list.
  ASSERT_EQ(Icons(kEnemy), (std::vector<double>{21}));
  CInstance* icon = run->Instances(kObjStatusEffect).back();
  EXPECT_STREQ(run->Variable(icon, "name").Text(), "T3041");
  EXPECT_STREQ(run->Variable(icon, "desc").Text(), "T3072");
}

// Generating greed twice in one battle must double neither the ability icon 28 nor the passive
// icon 33.
TEST_F(EnemyAbilities, GreedShowsItsPassiveOncePerBattle) {
  Generate("greed");
  Generate("greed");
  EXPECT_EQ(Icons(kEnemy), (std::vector<double>{28, 33}));
  EXPECT_TRUE(Field(battleId, "greeds_passive_shown").Truth());
}

TEST_F(EnemyAbilities, OnlyTheEnemySidesIconsCount) {
  // Index 20 is ability 4's icon, but on the hero's side, so the lookup for the enemy must not
  // find it.
  Enemy("create_status_effect", {16 + 4, "a", "b", kHero});
  EXPECT_FALSE(Enemy("enemy_has_ability", {4}).Truth());
  Generate("skeleton");
  EXPECT_TRUE(Enemy("enemy_has_ability", {4}).Truth());
  EXPECT_FALSE(Enemy("enemy_has_ability", {5}).Truth());
}

TEST_F(EnemyAbilities, TheDebugOpponentAndTheFirstTutorialBattle) {
  run->SetGlobal("test_current_enemy", "crab");
  run->SetGlobal("g_tutorial_progression", 1);
  // Every slot starts filled and stamina starts at 5, so the cleared body and the zero below can
  // only come from the set-up.
  run->SetGlobal("g_body", battle_test::Table(8, 2, true));
  SetCell("g_stat_value", kSta, kEnemy, 5);
  Generate("weasel");
  EXPECT_STREQ(battle::At(Global("g_character_name"), kEnemy).Text(), "crab");
  EXPECT_EQ(Global("g_enemy_ability").Real(), -1);  // still the weasel's set-up
  for (int32_t stat = 0; stat < 4; ++stat) EXPECT_EQ(Cell("g_base_value", stat, kEnemy).Real(), 1) << stat;
  for (int32_t slot = 1; slot <= 7; ++slot) EXPECT_FALSE(Cell("g_body", slot, kEnemy).Truth()) << slot;
  EXPECT_EQ(Cell("g_stat_value", kSta, kEnemy).Real(), 0);

  run->SetGlobal("g_tutorial_progression", 4);
  Generate("weasel");
  EXPECT_EQ(Cell("g_stat_value", kSta, kEnemy).Real(), 2);
}

TEST_F(EnemyAbilities, TheBattleControllerSetsUpItsOpponent) {
  run->SetGlobal("g_character_name", battle_test::Array({"fleet", "corrupted_weasel"}));
  // The name is in place before the new controller is made, because its creation already generates
  // the opponent. The new instance isn't stored in battleId, so the checks go through globals.
  game_test::CallBuiltin("instance_destroy", {kObjBattle});
  battle_test::Make(kObjBattle);
  EXPECT_EQ(Global("g_enemy_ability").Real(), 5);
  EXPECT_EQ(Global("g_AI_level").Real(), 2);
  EXPECT_TRUE(Enemy("enemy_has_ability", {5}).Truth());
  EXPECT_TRUE(game_test::CallBuiltin("is_method", {run->Global("generate_enemy")}).Truth());
}

}  // namespace
}  // namespace enemies_test
