// Phase 1: generate_room records a cell's room and queues its neighbours' rooms, and
// define_room_size chooses their rectangles.
#include <algorithm>
#include <set>

#include "tests/game/map/RoomTestSupport.h"

namespace floor_test {
namespace {

using RoomPlacement = RoomRun;

TEST_F(RoomPlacement, ARoomTakesTheColumnAfterItsLeftNeighbourThoughTheyAreNotJoined) {
  for (int32_t spacing : {0, 1}) {
    EnterPlan(0, spacing);
    run->SetGlobal("g_loading_level", true);
    run->SetGlobal("g_generation_from_file", true);  // and no passage between (2, 3) and (3, 3)
    Node(2, 3, 10, 10, 6, 4);
    Script("generate_room", {30, 20, 3, 3, 5, 4});
    const Value room = RoomAt(3, 3);
    ASSERT_TRUE(Found(room));
    EXPECT_EQ(Get(room, "tile_x").Real(), 16 - spacing) << spacing;
    EXPECT_EQ(Get(room, "tile_y").Real(), 20);
    EXPECT_TRUE(Queue().empty()) << "a room file's room takes no step";
  }
}

TEST_F(RoomPlacement, AStepToTheRightStartsOnTheLastColumnOrBeyondItAndNoRoomIsThreeByThree) {
  for (int32_t spacing : {0, 1}) {
    EnterPlan(0, spacing);
    Plan({{3, 3}, {4, 3}});
    run->Random().Irandom(1).Irandom(3).Irandom(3);  // the slide, then a 3 x 3 draw
    Script("generate_room", {10, 10, 3, 3, 5, 4});
    EXPECT_EQ(Queue(), (std::vector<double>{double(15 - spacing), 11, 4, 3, 4, 3})) << spacing;
    EXPECT_TRUE(GridAt("g_room_pos", 4, 3).Truth());
    EXPECT_EQ(Traces(), (std::vector<std::string>{"trace(\"generate_room\",10,10,3,3,5,4)", "trace(\"step right\",3,3)"}));
  }
}

TEST_F(RoomPlacement, ALayoutFloorsNeighboursAreFiveByFourOnTheirGridWithoutADraw) {
  EnterPlan(0, 0);
  run->SetGlobal("g_generation_from_file", true);
  Plan({{3, 3}, {4, 3}, {2, 3}, {3, 4}, {3, 2}});
  for (int32_t other : {43, 23, 34, 32}) Passage(33, other);
  run->Random().Irandom(99);
  Script("generate_room", {20, 20, 3, 3, 5, 4});
  EXPECT_EQ(Queue(), (std::vector<double>{25, 20, 4, 3, 5, 4, 15, 20, 2, 3, 5, 4, 20, 24, 3, 4, 5, 4, 20, 16, 3, 2, 5, 4}));
  EXPECT_EQ(run->Random().Pending(), 1u) << "nothing drawn";
}

TEST_F(RoomPlacement, ALayoutStepFollowsOnlyThePassagesAskedBothWays) {
  EnterPlan(0, 0);
  run->SetGlobal("g_generation_from_file", true);
  Plan({{3, 3}, {4, 3}, {3, 4}});
  Passage(33, 43);
  CallBuiltin("array_set", {game_test::ArrayAt(run->Global("g_connection"), 33), 34, true});  // one way only
  Script("generate_room", {20, 20, 3, 3, 5, 4});
  EXPECT_EQ(Queue(), (std::vector<double>{25, 20, 4, 3, 5, 4}));
}

TEST_F(RoomPlacement, AStepBesideAPlacedRoomBorrowsItsRowsUpToTheStepsOwnBound) {
  // The right step's target (4, 3) has a room above it at (4, 2); the left step's target (2, 3)
  // one above it at (2, 2). Both draw the width, then the height up to 4 (right) or 5 (left).
  EnterPlan(0, 0);
  Plan({{3, 3}, {4, 3}, {2, 3}, {4, 2}, {2, 2}});
  Node(4, 2, 16, 5, 5, 4);
  Node(2, 2, 4, 5, 5, 4);
  run->Random().Irandom(4).Irandom(4).Irandom(4).Irandom(5);
  Script("generate_room", {10, 10, 3, 3, 5, 4});
  // Right: ex = 21, ty = 9, width max(4, 10 - 21 + 3) = 4, height max(4, 10 - 9 + 3) = 4, fixed.
  // Left: ex = 9, width max(4, 4) = 4, height max(5, 4) = 5; the room ends at column 9.
  EXPECT_EQ(Queue(), (std::vector<double>{15, 9, 4, 3, 4, 4, 6, 9, 2, 3, 4, 5}));
  const std::vector<std::string> traces = Traces();
  EXPECT_EQ(std::count(traces.begin(), traces.end(), "trace(\"borrowed y from top tile\",9)"), 2) << traces.size();
  EXPECT_EQ(run->Random().Pending(), 0u) << "a preset room takes no slide";
}

TEST_F(RoomPlacement, ABorrowedHeightIsDrawnUpToFourOnTheRightAndFiveOnTheLeft) {
  std::set<double> right, left;
  double least = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    EnterPlan(0, 0);
    least = run->Global("g_min_room_height").Real();
    Plan({{3, 3}, {4, 3}, {2, 3}, {4, 2}, {2, 2}});
    // Rooms above both targets ending on row 10, so the rows they lend ask for no more height.
    Node(4, 2, 16, 7, 5, 4);
    Node(2, 2, 4, 7, 5, 4);
    run->Seed(seed);
    Script("generate_room", {10, 10, 3, 3, 5, 4});
    const std::vector<double> q = Queue();
    ASSERT_EQ(q.size(), 12u);
    right.insert(q[5]);
    left.insert(q[11]);
  }
  ASSERT_LE(least, 4);
  EXPECT_EQ(*right.rbegin(), 4);
  EXPECT_EQ(*left.rbegin(), 5);
  EXPECT_EQ(*left.begin(), least);
}

TEST_F(RoomPlacement, AStructureThatNeedsMoreThanTheBoundIsDrawnBetweenTheBoundAndItsMinimum) {
  EnterPlan(0, 0);
  // Type 17 stands on 4 x 4 tiles and needs a room of 6 x 6.
  constexpr int32_t type = 17;
  SetGrid("g_types", 4, 3, type);
  EXPECT_EQ(Script("get_min_room_width", {4, 3}).Real(), 6);
  EXPECT_EQ(Script("get_min_room_height", {4, 3}).Real(), 6);
  EXPECT_EQ(Script("get_min_room_width", {3, 3}).Real(), run->Global("g_min_room_width").Real()) << "the zone's least";
  std::set<double> widths, heights;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    EnterPlan(0, 0);
    SetGrid("g_types", 4, 3, type);
    Plan({{3, 3}, {4, 3}});
    run->Seed(seed);
    Script("generate_room", {10, 10, 3, 3, 5, 4});
    const std::vector<double> q = Queue();
    ASSERT_EQ(q.size(), 6u);
    widths.insert(q[4]);
    heights.insert(q[5]);
  }
  EXPECT_EQ(widths, (std::set<double>{5, 6}));
  EXPECT_EQ(heights, (std::set<double>{4, 5, 6}));
}

TEST_F(RoomPlacement, NothingIsMadeOnceTheBuildFailedAndAWalledInStepGetsStuck) {
  EnterPlan(0, 0);
  run->SetGlobal("g_map_generation_error", true);
  Script("generate_room", {10, 10, 3, 3, 5, 4});
  EXPECT_FALSE(Found(RoomAt(3, 3)));
  // A wall over the whole map: every candidate's inside meets it.
  EnterPlan(0, 0);
  Plan({{3, 3}, {4, 3}});
  const Value wall = Make(kWall, 0, 0);
  Set(wall, "image_xscale", 200);
  Set(wall, "image_yscale", 200);
  for (int32_t i = 0; i < 1002; ++i) run->Random().Irandom(0).Irandom(4).Irandom(4);
  run->Random().Irandom(0);
  Script("generate_room", {10, 10, 3, 3, 5, 4});
  EXPECT_EQ(run->Random().Pending(), 1u) << "1,002 candidates";
  EXPECT_TRUE(Failed());
  EXPECT_TRUE(Queue().empty());
  EXPECT_EQ(Logged({"trace"}).back(), "trace(\"got stuck!\")");
  EXPECT_EQ(ControllerField("next_room_width").Real(), -1);
}

}  // namespace
}  // namespace floor_test
