// The floor rules: the two boss-floor predicates by mode, chapter and floor, the huge rooms of the
// Kohler and Amethor floors, gauss, the structure allowances, and the descent to the next floor.
#include "tests/game/map/FloorTestSupport.h"

namespace floor_test {
namespace {

using FloorRules = FloorRun;

// Both predicates are asked under the same globals and differ only in campaign rows: chapter 1
// floor 3 is a boss floor for the layout alone, chapter 3 floor 4 and chapter 4 floor 5 for the
// game alone, and chapter 6 floor 4 for both.
TEST_F(FloorRules, BossFloorsForTheLayoutAndForTheGame) {
  struct Case {
    bool challenge;
    int32_t chapter, floor;
    bool layout, real;
  } cases[] = {
      {true, 1, 2, true, true},    {true, 1, 6, true, true},    {true, 1, 9, true, true},
      {true, 1, 3, false, false},  {false, 1, 3, true, false},  {false, 1, 4, false, false},
      {false, 2, 4, false, false}, {false, 3, 4, false, true},  {false, 3, 3, false, false},
      {false, 4, 5, false, true},  {false, 5, 4, false, false}, {false, 6, 4, true, true},
      {false, 6, 3, false, false},
  };
  for (const Case& k : cases) {
    run->SetGlobal("g_challenge_mode", k.challenge);
    run->SetGlobal("DIP_map_testing_enabled", false);
    // The chapter is set through the story's progress, so chapter 3 becomes 20000. The table
    // behind it has entries for 0 to 6 only, which bounds the rows that can be added here.
    run->SetGlobal("g_quest_progression", ChapterProgression(k.chapter));
    run->SetGlobal("g_dungeon_floor", k.floor);
    EXPECT_EQ(Call("is_boss_floor", {}).Truth(), k.layout) << k.challenge << " chapter " << k.chapter << " floor " << k.floor;
    EXPECT_EQ(Call("is_boss_floor_real", {}).Truth(), k.real) << k.challenge << " chapter " << k.chapter << " floor " << k.floor;
  }
}

TEST_F(FloorRules, TheKohlerAndAmethorRoomsByFloorAndCell) {
  struct Case {
    bool challenge;
    int32_t quest, floor;
    bool kohler, amethor;
  } cases[] = {{false, 2, 3, true, false}, {true, 7, 2, true, false}, {false, 2, 2, false, false},
               {false, 6, 4, false, true}, {true, 6, 4, false, true}, {false, 6, 3, false, false}};
  for (const Case& k : cases) {
    run->SetGlobal("g_challenge_mode", k.challenge);
    run->SetGlobal("g_current_quest", CallBuiltin("int64", {k.quest}));
    run->SetGlobal("g_dungeon_floor", k.floor);
    // A huge room at -1 means there is none. Both coordinates are put back in each round, because
    // the round before left them at 4 and 5.
    run->SetGlobal("g_huge_room_x", -1);
    run->SetGlobal("g_huge_room_y", -1);
    EXPECT_EQ(Call("is_kohler_room", {}).Truth(), k.kohler) << k.quest << "/" << k.floor;
    EXPECT_EQ(Call("is_amethor_room", {}).Truth(), k.amethor) << k.quest << "/" << k.floor;
    EXPECT_FALSE(Call("is_kohler_room", {0, 0}).Truth()) << "no huge room, no cell of it";
    EXPECT_FALSE(Call("is_amethor_room", {0, 0}).Truth());
    run->SetGlobal("g_huge_room_x", 4);
    run->SetGlobal("g_huge_room_y", 5);
    EXPECT_EQ(Call("is_kohler_room", {4, 5}).Truth(), k.kohler);
    EXPECT_EQ(Call("is_amethor_room", {4, 5}).Truth(), k.amethor);
    // The swapped cell (5,4) and the cell (4,4), which shares only the column, must both fail.
    // This catches a check that mixes up the coordinates or drops one.
    EXPECT_FALSE(Call("is_kohler_room", {5, 4}).Truth());
    EXPECT_FALSE(Call("is_amethor_room", {4, 4}).Truth());
  }
}

TEST_F(FloorRules, GaussAndTheStructureAllowances) {
  // With a spread of 0 the draw cannot matter, so the mean has to come back exactly and comparing
  // doubles for equality is sound.
  for (double mean : {0.0, 3.5, -2.0}) EXPECT_EQ(Call("gauss", {mean, 0}).Real(), mean);
  // The seed fixes the 400 draws. Read as a standard deviation, the spread of 1 gives their
  // average an error of about 1 / sqrt(400) = 0.05, so the 0.3 allowed below is wide.
  run->Seed(3);
  double sum = 0;
  for (int32_t i = 0; i < 400; ++i) sum += Call("gauss", {10, 1}).Real();
  EXPECT_NEAR(sum / 400, 10, 0.3);
  Call("define_structures_spawn_chance", {});
  const Value chance = run->Global("g_structure_chance");
  ASSERT_EQ(game_test::ArrayLength(chance), 30);
  const double expected[30] = {2, 2, 1, 4, 2, 3, 0, 0, 3, 3, 5, 0, 2, 2, 0, 1, 1, 0, 3, 2, 3, 3, 0, 0, 2, 3, 0, 0, 0, 8};
  for (int32_t t = 0; t < 30; ++t) EXPECT_EQ(game_test::ArrayAt(chance, t).Real(), expected[t]) << t;
}

TEST_F(FloorRules, DescendingInAChallengeRunFollowsTheZonesAndHandsOverToTheController) {
  struct Case {
    int32_t from, zone;
  } cases[] = {{3, 3}, {4, 4}, {5, 9}, {6, 2}, {7, 5}, {1, 9}};
  for (const Case& k : cases) {
    run->SetGlobal("g_challenge_mode", true);
    run->SetGlobal("g_dungeon_floor", k.from);
    // The zone starts at 9 in each round, so the rows that expect 9 (from floors 1 and 5) say that
    // the descent leaves the zone as it was.
    run->SetGlobal("g_current_zone", 9);
    run->SetGlobal("g_food", 4);
    run->SetGlobal("g_total_food", 10);
    run->SetGlobal("g_key_count", 2);
    run->SetGlobal("elevator_used", true);
    Call("descend", {});
    EXPECT_EQ(run->Global("g_dungeon_floor").Real(), k.from + 1);
    EXPECT_EQ(run->Global("g_current_zone").Real(), k.zone) << "from floor " << k.from;
    EXPECT_EQ(run->Global("g_total_food").Real(), 14) << "the floor's food counts once";
    EXPECT_EQ(run->Global("g_key_count").Real(), 0);
    EXPECT_FALSE(run->Global("elevator_used").Truth());
    const auto control = run->Instances(kObjControl);
    ASSERT_FALSE(control.empty());
    // No frame runs after the descent, so the alarm is read just as descend left it.
    EXPECT_EQ(run->Alarm(control.front(), 3), 1);
  }
}

TEST_F(FloorRules, DescendingInTheCampaignStartsTheNextFloorAtOnce) {
  FloorSetup setup;
  setup.floor = 3;
  Enter(setup);
  Generate();
  run->SetGlobal("g_food", 3);
  run->SetGlobal("g_total_food", 1);
  // The mark comes after floor 3 is generated. Without it, that first start would be counted with
  // the one descend causes, and the debug line would be found twice.
  Mark();
  Call("descend", {}, AsObject(Controller()));
  EXPECT_EQ(run->Global("g_dungeon_floor").Real(), 4);
  EXPECT_EQ(run->Global("g_total_food").Real(), 4);
  EXPECT_EQ(Logged({"bgm_stop"}).size(), 1u) << "the music stops on the way to floor 4";
  // Phase 1 is a build under way; it returns to 0 when the floor is handed over, which needs
  // frames that this test doesn't run.
  EXPECT_EQ(run->Global("g_fgeneration_phase").Real(), 1);
  EXPECT_EQ(DebugLines("started map generation").size(), 1u);
}

}  // namespace
}  // namespace floor_test
