// The battle room as the game enters it: its creation code makes the battle's three controllers,
// the battle controller's start opens the (empty) passives showcase and lays out the nest rows,
// and a draft rolled there stands on the tray.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/BattleState.h"
#include "tests/game/battle/BattleTestSupport.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace {

using namespace battle;
using battle_test::Array;

// A battle is entered from a campaign: its state (containers, tables, the hero) comes first.
void StartCampaign(game_test::GameRun& run) {
  game_test::CallScript(game_test::ScriptNamed("define_globals"), {});
  game_test::SetStartStatTable();
  run.SetGlobal("g_character_class", 0);
}

TEST(BattleRoomRun, EnteringTheBattleRoomMakesItsThreeControllersOnce) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  game_test::GameRun run;
  ASSERT_TRUE(run.Running()) << run.ConsoleText();
  run.Frames(1);
  StartCampaign(run);
  run.EnterRoom(kBattleRoom);
  run.Frames(1);
  ASSERT_TRUE(run.ScriptErrors().empty()) << run.ScriptErrors().front();
  EXPECT_EQ(run.Room(), kBattleRoom);
  const struct {
    int32_t object;
    double x, y, depth;
  } kControllers[] = {{kObjBattle, 0, 0, 5}, {kObjBattleOverlay, 0, 0, -25}, {kObjFxController, 327, 169, 0}};
  for (const auto& c : kControllers) {
    const auto instances = run.Instances(c.object);
    ASSERT_EQ(instances.size(), 1u) << c.object;
    EXPECT_EQ(run.Variable(instances[0], "x").Real(), c.x) << c.object;
    EXPECT_EQ(run.Variable(instances[0], "y").Real(), c.y) << c.object;
    EXPECT_EQ(run.Variable(instances[0], "depth").Real(), c.depth) << c.object;
  }
  CInstance* battle = run.Instances(kObjBattle)[0];
  EXPECT_FALSE(run.Variable(battle, "hud_passives_display").Truth());  // the enemy shows no icon yet
  EXPECT_TRUE(run.Variable(battle, "enemy_passive_interrupts_showcase").Truth());
  // The showcase's countdown starts at 90 and its Draw End has counted the one frame drawn since.
  EXPECT_EQ(run.Variable(battle, "hud_passives_countdown").Real(), 89);
}

// The battle lays out its own rows and nests; its first draft puts six dice on the tray, each
// one's sprites in the data.
TEST(BattleRoomRun, ADraftRolledInTheBattleRoomPutsSixDiceWithTheirSpritesOnTheTray) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  game_test::GameRun run;
  ASSERT_TRUE(run.Running()) << run.ConsoleText();
  run.Frames(1);
  run.SetGlobal("g_die_row_xstart", 28);  // the weapon preview's rows
  run.SetGlobal("g_die_row_xstep", 61);
  // Outside the battle room the hero's row grows to the right.
  EXPECT_EQ(game_test::CallScript(game_test::ScriptNamed("die_get_x"), {0, 1}).Real(), 28 + 17 + 9);
  StartCampaign(run);
  run.EnterRoom(kBattleRoom);
  run.Frames(1);
  ASSERT_TRUE(run.ScriptErrors().empty()) << run.ScriptErrors().front();
  EXPECT_EQ(run.Global("g_die_row_xstart").Real(), 188);
  EXPECT_EQ(run.Global("g_die_row_ystart").Real(), 14);
  EXPECT_EQ(run.Global("g_die_row_xstep").Real(), 104);
  const auto nests = run.Instances(82);
  ASSERT_EQ(nests.size(), 8u);
  for (CInstance* nest : nests) {
    const int32_t side = run.Variable(nest, "alignment").Int();
    const int32_t row = run.Variable(nest, "type").Int();
    EXPECT_EQ(run.Variable(nest, "x").Real(), 292 * side);
    EXPECT_EQ(run.Variable(nest, "y").Real(), 14 + row * run.Global("g_die_row_ystep").Real());
  }

  // The battle's own first draft ends in "END", which rolls the draft onto the tray.
  std::vector<CInstance*> dice;
  for (int32_t frame = 0; frame < 600 && dice.size() < 6; ++frame) {
    run.Frames(1);
    dice.clear();
    for (CInstance* die : run.Instances(kObjDie)) {
      if (run.Variable(die, "from_draft").Truth()) dice.push_back(die);
    }
  }
  ASSERT_TRUE(run.ScriptErrors().empty()) << run.ScriptErrors().front();
  ASSERT_EQ(dice.size(), 6u);
  double last = -1;
  for (size_t i = 0; i < dice.size(); ++i) {
    CInstance* die = dice[i];
    EXPECT_EQ(run.Variable(die, "x").Real(), 198 + 17 * double(i));
    EXPECT_EQ(run.Variable(die, "y").Real(), 106) << "the stats panel's fifth row";
    const double colour = run.Variable(die, "color").Real();
    EXPECT_GE(colour, last);
    last = colour;
    EXPECT_GE(run.Variable(die, "sprite").Real(), 0) << i;
    const std::string value = std::to_string(run.Variable(die, "value").Int());
    for (const std::string& face : {"spr_die_" + value + "_spawn", "spr_die_" + value, std::string("spr_die_degrade")}) {
      EXPECT_GE(game_test::CallBuiltin("asset_get_index", {face.c_str()}).Real(), 0) << face;
    }
  }
}

// Kohler is one of the enemies a floor may offer, not only a boss: an ordinary fight against him
// stages him and his cart from the battle's own start.
TEST(BattleRoomRun, AnOrdinaryFightAgainstKohlerDrawsHimAndHisCart) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  game_test::GameRun run;
  ASSERT_TRUE(run.Running()) << run.ConsoleText();
  run.Frames(1);
  StartCampaign(run);
  run.SetGlobal("g_character_name", Array({"fleet", "kohler"}));
  run.SetGlobal("g_attack_number", Array({0, 0}));  // as a run's start leaves them
  run.SetGlobal("boss", false);
  run.SetGlobal("challenge", false);
  run.EnterRoom(kBattleRoom);
  run.Frames(90);
  ASSERT_TRUE(run.ScriptErrors().empty()) << run.ScriptErrors().front();
  CInstance* battle = run.Instances(kObjBattle)[0];
  EXPECT_EQ(run.Variable(battle, "kohler_x").Real(), 0);
  EXPECT_EQ(run.Variable(battle, "intro_kohler_x").Real(), 0) << "his entry has run its course";
}

}  // namespace
