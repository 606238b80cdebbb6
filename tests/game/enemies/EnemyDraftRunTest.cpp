// A draft on the default data in the battle room: the hero places a die, the enemy answers with
// its pick, and the picked die flies from the tray into the enemy's nest frame by frame, joining
// the nest's list when it lands.
#include "tests/game/enemies/EnemyAITestSupport.h"

namespace enemies_test {
namespace {

using namespace battle;

class EnemyDraftRun : public EnemyAIRun {
 protected:
  double NestSize(int32_t nest, int32_t side) const { return double(Nest(nest, side).size()); }
};

TEST_F(EnemyDraftRun, TheEnemysAnswerFliesIntoItsNestAndJoinsIt) {
  Stats(kHero, {3, 3, 3, 3});
  Stats(kEnemy, {3, 3, 3, 3});
  run->SetGlobal("draft", true);
  const Value hero = TrayDie(0, kAtk, 4);
  const Value answer = TrayDie(3, kDef, 5);

  // The hero's die goes into its ATK nest, and the enemy answers as the release does.
  run->SetGlobal("dice_drafted", 1);
  On(hero, "die_add", {kAtk, 4, kHero});
  EXPECT_EQ(NestSize(kAtk, kHero), 1);
  Enemy("AI_pick_die", {}, Self(hero));
  ASSERT_EQ(F(answer, "alignment"), kEnemy);
  ASSERT_EQ(F(answer, "nest"), kDef);
  EXPECT_EQ(NestSize(kDef, kEnemy), 0);
  const double startX = F(answer, "x");
  const double startY = F(answer, "y");

  // Halfway it is on its way and not yet in the nest.
  run->Frames(9);
  EXPECT_EQ(NestSize(kDef, kEnemy), 0);
  EXPECT_GT(F(answer, "AI_anim"), 0);
  EXPECT_NE(std::make_pair(F(answer, "x"), F(answer, "y")), std::make_pair(startX, startY));

  // A full flight takes 18 steps at the default speed.
  run->Frames(10);
  EXPECT_EQ(F(answer, "AI_anim"), 0);
  EXPECT_EQ(NestSize(kDef, kEnemy), 1);
  EXPECT_EQ(F(answer, "x"), F(answer, "xnest"));
  EXPECT_EQ(F(answer, "y"), F(answer, "ynest"));
  EXPECT_EQ(Global("dice_drafted").Real(), 2);
  EXPECT_EQ(Global("enemy_dice_drafted").Real(), 1);
  EXPECT_TRUE(run->Running());
}

}  // namespace
}  // namespace enemies_test
