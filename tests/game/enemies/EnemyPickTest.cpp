// The enemy's pick in the dice draft: the colour bias, the leftmost of equal scores, the
// penalties, the nest it chooses and the flight it starts, and the end of the tray.
#include "tests/game/enemies/EnemyAITestSupport.h"

namespace enemies_test {
namespace {

using namespace battle;

// Lays dice on the tray, lets AI_pick_die choose one, and reads the outcome from the dice and the
// draft counters. The bias draw has to be queued before the script runs, and a pink die takes a
// second draw after it. Tests that loop over cases destroy the dice first, since any die left on
// the tray would compete in the next pick.
class EnemyPick : public EnemyAIRun {
 protected:
  void SetUp() override {
    EnemyAIRun::SetUp();
    if (!run) return;
    // Equal stats on both sides are the neutral start; a test about the nest sets its own
    // afterwards.
    Stats(kHero, {3, 3, 3, 3});
    Stats(kEnemy, {3, 3, 3, 3});
    battle_test::g_attacks_in_set = 4;
  }
  // One pick with the bias draw r; answers the die taken (or undefined).
  void Pick(int32_t r = 5) {
    run->Random().Irandom(r);
    Enemy("AI_pick_die", {}, battleSelf);
  }
  // The pick reports nothing to the test directly, so a die counts as taken once its alignment is
  // the enemy's.
  bool Taken(const Value& die) const { return Field(die, "alignment") == Value(kEnemy); }
  double NestOf(const Value& die) const { return F(die, "nest"); }
};

TEST_F(EnemyPick, TheBestScoreWinsAndTheLeftmostAmongEquals) {
  struct Case {
    const char* what;
    const char* enemy;
    int32_t ability;
    // An undefined gem means that none is in play; the one case that needs a gem passes its
    // number.
    Value gem;
    std::vector<std::vector<int32_t>> tray;  // position, colour, value, locked
    int32_t taken;                           // index into tray
  };
  // The last column is an index into the row, not a tray position. In the first case both dice
  // score the same and index 1 wins because it lies at position 1, left of position 3. The last
  // two cases share one tray and differ in the enemy alone, so the changed choice comes from its
  // colour preference.
  const Case cases[] = {
      {"a tie goes left", "badger", -1, Value(), {{3, 1, 3, 0}, {1, 0, 3, 0}}, 1},
      {"a higher score further right", "badger", -1, Value(), {{0, 2, 5, 0}, {4, 0, 1, 0}}, 1},
      {"a locked die when nothing else lies there", "badger", -1, Value(), {{2, 0, 2, 1}}, 0},
      {"a locked die loses to a free one", "badger", -1, Value(), {{0, 0, 6, 1}, {5, 2, 1, 0}}, 1},
      {"ability 3 takes the yellow die first", "badger", 3, Value(), {{0, 0, 6, 0}, {2, 4, 1, 0}}, 1},
      {"the gem of yellow dice costs a yellow die 100", "badger", -1, Value(7), {{0, 4, 6, 0}, {2, 2, 1, 0}}, 1},
      {"the spearman cares nothing for white dice", "spearman", -1, Value(), {{0, 1, 5, 0}, {1, 3, 2, 0}}, 1},
      {"the badger prefers the white die", "badger", -1, Value(), {{0, 1, 5, 0}, {1, 3, 2, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game_test::CallBuiltin("instance_destroy", {kObjDie});
    run->SetGlobal("g_character_name", battle_test::Array({"fleet", c.enemy}));
    run->SetGlobal("g_enemy_ability", c.ability);
    // Both counters go back to 0 so that the checks for 1 below prove one pick per case.
    run->SetGlobal("dice_drafted", 0);
    run->SetGlobal("enemy_dice_drafted", 0);
    battle_test::g_gem = c.gem;
    std::vector<Value> dice;
    for (const auto& d : c.tray) {
      dice.push_back(TrayDie(d[0], d[1], d[2]));
      SetField(dice.back(), "locked", d[3] != 0);
    }
    Pick();
    // Looks at every die of the row, so a second die taken by mistake fails as well as a wrong
    // one.
    for (size_t i = 0; i < dice.size(); ++i) EXPECT_EQ(Taken(dice[i]), int32_t(i) == c.taken) << i;
    EXPECT_EQ(Global("dice_drafted").Real(), 1);
    EXPECT_EQ(Global("enemy_dice_drafted").Real(), 1);
  }
}

TEST_F(EnemyPick, TheTakenDieFliesFromTheTrayToItsPlaceInTheNest) {
  // The call is logged instead of run, so its absence can be checked at the end.
  run->LogInsteadOf<"tutorial_proceed">();
  run->SetGlobal("enemy_dice_drafted", 2);
  // Four dice are out already, so this pick makes the fifth and stays one short of ending the
  // tray. The enemy's own count of 2 makes this its third die, which is the draft_order expected
  // below.
  run->SetGlobal("dice_drafted", 4);
  const Value die = TrayDie(2, 0, 4);
  SetField(die, "locked", true);
  Pick();
  EXPECT_EQ(NestOf(die), 0);
  EXPECT_EQ(F(die, "alignment"), kEnemy);
  // A value above 0 marks a die in flight, so the pick itself must set it for the frames that
  // follow to move the die.
  EXPECT_DOUBLE_EQ(F(die, "AI_anim"), 0.1);
  EXPECT_EQ(F(die, "start_x"), 198 + 34);
  EXPECT_EQ(F(die, "start_y"), 106);
  EXPECT_EQ(F(die, "target_x"), F(die, "xnest"));
  EXPECT_EQ(F(die, "target_y"), F(die, "ynest"));
  EXPECT_EQ(F(die, "draft_order"), 3);
  EXPECT_TRUE(Field(die, "lock_opening").Truth());
  EXPECT_TRUE(CallsOf("tutorial_proceed").empty());  // the fifth die leaves the tray standing
}

// Colours 0 to 3 share their numbers with the nests, so a blue die (3) that keeps its nest lands
// in 3. Yellow (4) and pink (5) have no nest of their own here and must be placed.
TEST_F(EnemyPick, TheNestFollowsTheColourTheStatsAndThePinkDraw) {
  struct Case {
    const char* what;
    const char* enemy;
    int32_t colour, value;
    int32_t enemyAtk, heroDef, heroAtk, enemyDef, enemyAcc;
    int32_t tutorial;
    int32_t pinkDraw;  // -1: no pink die
    int32_t nest;
  };
  // In the blue rows ATK 3 against DEF 3 is near and sends the die to ATK, while 1 against 5 is
  // far below. There a hero's ATK of 4 against DEF 3 barely hurts and the die goes to DEF; with 9
  // it goes to ACC at accuracy 3, and stays in SPD at 4, which covers the four attacks set up for
  // the enemy.
  const Case cases[] = {
      {"a yellow die when the enemy connects goes to DEF", "badger", 4, 3, 5, 3, 3, 3, 3, 0, -1, 1},
      {"the spearman's yellow die goes to SPD", "spearman", 4, 3, 5, 3, 3, 3, 3, 0, -1, 3},
      {"a yellow die otherwise goes to ATK", "badger", 4, 3, 3, 3, 3, 3, 3, 0, -1, 0},
      {"a blue die of one pip keeps its nest", "badger", 3, 1, 3, 3, 3, 3, 3, 0, -1, 3},
      {"a blue die near the hero's DEF goes to ATK", "badger", 3, 4, 3, 3, 3, 3, 3, 0, -1, 0},
      {"in the tutorial it keeps its nest", "badger", 3, 4, 3, 3, 3, 3, 3, 5, -1, 3},
      {"a blue die far below goes to DEF while the hero barely hurts", "badger", 3, 4, 1, 5, 4, 3, 3, 0, -1, 1},
      {"a blue die far below goes to ACC when short", "badger", 3, 4, 1, 5, 9, 3, 3, 0, -1, 2},
      {"a blue die far below stays when the reach is full", "badger", 3, 4, 1, 5, 9, 3, 4, 0, -1, 3},
      {"the spearman's blue die stays in SPD", "spearman", 3, 4, 3, 3, 3, 3, 3, 0, -1, 3},
      {"a green die when the enemy connects well goes to ACC when short", "badger", 2, 4, 6, 3, 3, 3, 3, 0, -1, 2},
      {"and to SPD when the reach is full", "badger", 2, 4, 6, 3, 3, 3, 4, 0, -1, 3},
      {"a green die far below goes to SPD when the reach is full", "badger", 2, 4, 1, 5, 9, 3, 4, 0, -1, 3},
      {"a pink die goes where its draw says, unredirected", "badger", 5, 4, 3, 3, 3, 3, 3, 0, 2, 2},
      {"a pink die that draws yellow is placed like one", "badger", 5, 4, 5, 3, 3, 3, 3, 0, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game_test::CallBuiltin("instance_destroy", {kObjDie});
    run->SetGlobal("g_character_name", battle_test::Array({"fleet", c.enemy}));
    run->SetGlobal("g_tutorial_progression", c.tutorial);
    Stats(kHero, {c.heroAtk, c.heroDef, 3, 3});
    Stats(kEnemy, {c.enemyAtk, c.enemyDef, c.enemyAcc, 3});
    const Value die = TrayDie(0, c.colour, c.value);
    run->Random().Irandom(5);
    // Queued after the bias draw because the script asks for the two in that order. A draw of 4
    // makes the die yellow, and with ATK 5 against DEF 3 it then goes to DEF.
    if (c.pinkDraw >= 0) run->Random().Irandom(c.pinkDraw);
    Enemy("AI_pick_die", {}, battleSelf);
    EXPECT_EQ(NestOf(die), c.nest);
    if (c.pinkDraw >= 0) {
      EXPECT_EQ(F(die, "next_color"), c.pinkDraw);
    }
  }
}

// The bias shows itself through the lines the script writes. Rows with an empty list matter as
// much as the others: in chapter 5 the badger gets a line and the water digger none.
TEST_F(EnemyPick, TheChapterAndTheHeroSteerTheBiasWithTheirLines) {
  struct Case {
    const char* enemy;
    int32_t chapter, heroClass;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"badger", 1, 0, {}},
      {"spearman", 3, 3, {"PRIORISE ATK/SPD"}},
      {"badger", 5, 0, {"PRIORISE ATK/DEF"}},
      {"water_digger", 5, 0, {}},
      {"badger", 3, 1, {"PRIORISE SPD AND DEF"}},
      {"lava_digger", 3, 1, {"PRIORISE DEF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.enemy) + " chapter " + std::to_string(c.chapter));
    game_test::CallBuiltin("instance_destroy", {kObjDie});
    g_chapter = c.chapter;
    run->SetGlobal("g_character_class", c.heroClass);
    run->SetGlobal("g_character_name", battle_test::Array({"fleet", c.enemy}));
    TrayDie(0, 0, 3);
    // Takes the number of lines before the pick, so that those of earlier cases are left out of
    // the comparison.
    const size_t from = Lines();
    Pick();
    EXPECT_EQ(LinesSince(from), c.lines);
  }
}

TEST_F(EnemyPick, OnlyTheSixthDieEndsTheTray) {
  run->LogInsteadOf<"tutorial_proceed">();  // what the pick asks of the lesson
  // Five dice are gone before the pick, so the one on the tray is the sixth and triggers the call
  // with 12.
  run->SetGlobal("dice_drafted", 5);
  TrayDie(5, 1, 2);
  Pick();
  EXPECT_EQ(Global("dice_drafted").Real(), 6);
  const auto calls = CallsOf("tutorial_proceed");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args.at(0).Real(), 12);
}

TEST_F(EnemyPick, AnEmptyTrayTakesNothing) {
  run->LogInsteadOf<"tutorial_proceed">();
  const Value placed = Placed(0, 0, 6);  // in a nest, not on the tray
  Pick();
  EXPECT_EQ(Global("dice_drafted").Real(), 0);
  // A die that lies in a nest is no candidate: it keeps the hero's alignment and the count of
  // drafted dice stays at 0.
  EXPECT_EQ(F(placed, "alignment"), kHero);
  EXPECT_TRUE(CallsOf("tutorial_proceed").empty());
}

}  // namespace
}  // namespace enemies_test
