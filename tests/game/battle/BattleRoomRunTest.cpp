// The battle room as the game enters it: its creation code makes the battle's three controllers,
// and the battle controller's start opens the (empty) passives showcase.
#include <gtest/gtest.h>

#include "game/battle/BattleState.h"
#include "tests/game/harness/GameRun.h"

namespace {

using namespace battle;

TEST(BattleRoomRun, EnteringTheBattleRoomMakesItsThreeControllersOnce) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  game_test::GameRun run;
  ASSERT_TRUE(run.Running()) << run.ConsoleText();
  run.Frames(1);
  run.EnterRoom(kBattleRoom);
  run.Frames(1);
  ASSERT_TRUE(run.ScriptErrors().empty()) << run.ScriptErrors().front();
  EXPECT_EQ(run.Room(), kBattleRoom);
  const struct {
    int32_t object;
    double x, y, depth;
  } kControllers[] = {{kObjBattle, 0, 0, 5}, {kObjBattleOverlay, 0, 0, 0}, {kObjFxController, 327, 169, 0}};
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
  EXPECT_EQ(run.Variable(battle, "hud_passives_countdown").Real(), 90);
}

}  // namespace
