// Phases 2 and 3: resize_room sizes a fixed floor's rooms and moves their neighbours,
// build_room lays a room's walls around its floor, and tile_add makes and links each tile.
#include <algorithm>
#include <set>

#include "tests/game/map/RoomTestSupport.h"

namespace floor_test {
namespace {

using RoomBuilding = RoomRun;

// The sizes a room on its grid slot at cell (2, 3) takes over many seeds.
struct Sizes {
  // Sets drop repeats, so comparing one with a Range checks two things at once: no size falls
  // outside the range, and each size inside it was drawn at least once.
  std::set<double> widths, heights;
};

class RoomResizing : public RoomRun {
 protected:
  // The plan is entered and the room laid afresh for each seed, because resize_room changes the
  // room it is given. A positive dy puts the room that many tiles lower, which lowers the top end
  // of its height draw.
  Sizes Resized(int32_t zone, int32_t dy) {
    Sizes out;
    for (uint32_t seed = 1; seed <= 80; ++seed) {
      EnterPlan(zone, 0);
      const Value room = Node(2, 3, 25, 26 + dy, 5, 4);
      // Seeded after the set-up, right before the draw, so nothing the set-up may draw can shift
      // the sizes.
      run->Seed(seed);
      Script("resize_room", {2, 3});
      out.widths.insert(Get(room, "width").Real());
      out.heights.insert(Get(room, "height").Real());
    }
    return out;
  }
  // Both ends are included and may come in either order: Range(6, 4) gives 4, 5 and 6.
  static std::set<double> Range(int32_t a, int32_t b) {
    std::set<double> out;
    for (int32_t v = std::min(a, b); v <= std::max(a, b); ++v) out.insert(v);
    return out;
  }
};

TEST_F(RoomResizing, ARoomOnItsSlotReachesPastItWithinItsZonesBounds) {
  struct Case {
    int32_t zone;
    int32_t lowHeight, highHeight;  // the height draw's two ends, in either order
  };
  // In zones 1 and 2 the first end is the larger one, so their heights run from 4 up to 6, or up
  // to the zone's minimum height if that is above 6.
  for (const Case& k : {Case{0, 6, 8}, Case{3, 6, 8}, Case{1, 6, 4}, Case{2, 6, 4}, Case{4, 6, 8}}) {
    EnterPlan(k.zone, 0);
    const double minWidth = run->Global("g_min_room_width").Real(), minHeight = run->Global("g_min_room_height").Real();
    const Sizes s = Resized(k.zone, 0);
    EXPECT_EQ(s.widths, Range(std::max(7.0, minWidth), 10)) << "zone " << k.zone;
    EXPECT_EQ(s.heights, Range(std::max<double>(k.lowHeight, minHeight), k.highHeight)) << "zone " << k.zone;
  }
}

// The expected set holds a single height, so all 80 seeds must give the minimum; one other draw
// fails the test.
TEST_F(RoomResizing, AboveTheCryptsARangeWithNoRoomFallsBackToTheMinimumHeight) {
  for (int32_t zone : {4, 5}) {
    EnterPlan(zone, 0);
    const double minHeight = run->Global("g_min_room_height").Real();
    EXPECT_EQ(Resized(zone, 3).heights, std::set<double>{minHeight}) << zone;
  }
  // Lower zones draw between the two ends, max(3, minimum) and 8 - 3, in whichever order.
  const Sizes lower = Resized(0, 3);
  // Three tiles lower, zone 0's ends of 6 and 8 become 3 and 5, and the lower one is raised to the
  // minimum height if that is larger.
  EXPECT_EQ(lower.heights, Range(std::max(3, run->Global("g_min_room_height").Int()), 5));
}

TEST_F(RoomResizing, TheNeighboursStartRightAfterTheResizedRoom) {
  EnterPlan(0, 0);
  const Value room = Node(2, 3, 25, 26, 5, 4);
  // The neighbours start flush with the old size, at 25 + 5 = 30 and 26 + 4 = 30. They must exist
  // before resize_room runs, since that call moves them: a width of 7 puts the right one at 32.
  const Value right = Node(3, 3, 30, 26, 5, 4), below = Node(2, 4, 25, 30, 5, 4);
  Script("resize_room", {2, 3});
  const double w = Get(room, "width").Real(), h = Get(room, "height").Real();
  EXPECT_EQ(Get(right, "tile_x").Real(), 25 + w);
  EXPECT_EQ(Get(below, "tile_y").Real(), 26 + h);
  // The width is drawn between max(7, minimum) and 10 less the right neighbour's minimum, in
  // whichever order those come.
  const double least = run->Global("g_min_room_width").Real();
  // With a minimum of 4, say, the ends would be 7 and 10 - 4 = 6, so a width of 6 or 7 would pass.
  EXPECT_GE(w, std::min(std::max(7.0, least), 10 - least));
  EXPECT_LE(w, std::max(std::max(7.0, least), 10 - least));
  EXPECT_EQ(Get(right, "width").Real(), 5) << "a neighbour keeps its size";
}

TEST_F(RoomBuilding, ARoomIsARingOfWallsAroundItsFloor) {
  struct Case {
    int32_t w, h, walls, floors;
  };
  // A w x h room has 2w + 2h - 4 walls and (w - 2)(h - 2) floors: 5 x 4 gives 14 and 3 * 2 = 6.
  for (const Case& k : {Case{5, 4, 14, 6}, Case{4, 3, 10, 2}, Case{7, 6, 22, 20}}) {
    EnterPlan(0, 0);
    const Value room = Node(1, 1, 2, 2, k.w, k.h);
    Script("build_room", {1, 1});
    EXPECT_EQ(Count(kWall), k.walls) << k.w << "x" << k.h;
    EXPECT_EQ(Count(kFloor), k.floors) << k.w << "x" << k.h;
    EXPECT_EQ(Get(At(kFloor, 3, 3), "parent_room").Real(), room.Real());
    // Width and height count the walls, hence the - 1: the 5 x 4 room at (2, 2) ends at (6, 5).
    EXPECT_TRUE(Found(At(kWall, 2 + k.w - 1, 2 + k.h - 1))) << "the far corner";
  }
}

TEST_F(RoomBuilding, TheKohlerRoomHasNoTopWallButItsCorners) {
  EnterPlan(0, 0);
  // The special room needs both the floor number and its grid cell, set after the plan is entered
  // and before build_room runs.
  run->SetGlobal("g_dungeon_floor", 2);
  run->SetGlobal("g_huge_room_x", 1);
  run->SetGlobal("g_huge_room_y", 1);
  Node(1, 1, 2, 2, 6, 5);
  Script("build_room", {1, 1});
  for (int32_t cx = 2; cx <= 7; ++cx) {
    const bool corner = cx == 2 || cx == 7;
    EXPECT_EQ(Found(At(kWall, cx, 2)), corner) << cx;
    EXPECT_EQ(Found(At(kFloor, cx, 2)), !corner) << cx;
  }
  EXPECT_TRUE(Found(At(kWall, 4, 6))) << "its bottom wall";
}

TEST_F(RoomBuilding, ASharedWallKeepsTheRoomBuiltFirst) {
  EnterPlan(1, 1);
  // A covers columns 2 to 6 and B starts at column 6, so they share that column in rows 2 to 4.
  const Value a = Node(1, 1, 2, 2, 5, 4), b = Node(2, 1, 6, 2, 4, 3);
  Script("build_room", {1, 1});
  Script("build_room", {2, 1});
  for (int32_t cy = 2; cy <= 4; ++cy) EXPECT_EQ(Get(At(kWall, 6, cy), "parent_room").Real(), a.Real()) << cy;
  int32_t ofB = 0;
  for (CInstance* i : run->Instances(kWall)) ofB += run->Variable(i, "parent_room").Real() == b.Real() ? 1 : 0;
  // B's ring has 10 cells, and the 3 shared ones stay with A.
  EXPECT_EQ(ofB, 7);
}

TEST_F(RoomBuilding, ADoorOnAWallTakesItsRoomAndTheIslandsKeepTheWallUnderIt) {
  for (int32_t zone : {0, 1}) {
    EnterPlan(zone, 0);
    const Value a = Node(1, 1, 2, 2, 5, 4), b = Node(2, 1, 7, 2, 5, 4);
    Script("build_room", {1, 1});
    // The room is passed as -1, so the door has to take A from the wall at (6, 3); b becomes its
    // second room.
    const Value door = Script("tile_add", {3, 6, 3, -1, b});
    ASSERT_TRUE(Found(door)) << zone;
    EXPECT_EQ(Get(door, "parent_room").Real(), a.Real());
    EXPECT_EQ(Get(door, "second_parent_room").Real(), b.Real());
    EXPECT_FALSE(Get(door, "vertical").Truth());
    EXPECT_EQ(Found(At(kWall, 6, 3)), zone == 1) << "zone " << zone;
    // Cell (20, 20) has no wall to take a room from, so the same -1 makes nothing here.
    EXPECT_TRUE(Script("tile_add", {2, 20, 20, -1}).IsUndefined()) << "no room, no tile";
    EXPECT_FALSE(Found(At(kFloor, 20, 20)));
  }
}

TEST_F(RoomBuilding, ADoorsKindFollowsItsTwoCellsBridgesAndLocks) {
  struct Case {
    int32_t zone;
    Value bridgeA, bridgeB, lockA, lockB;
    bool moveable, open, locked;
    double depth;
  };
  // Equal bridge values make a door moveable, and a pair of 2s also starts it shut. Unequal ones,
  // or a lock, leave it fixed at depth 50. It is locked only when both cells have a lock.
  const Case cases[] = {
      {0, 1, 1, -1, -1, true, true, false, 40},    {1, 1, 1, -1, -1, true, true, false, 25},
      {0, 2, 2, -1, -1, true, false, false, 40},   {0, 1, 2, -1, -1, false, true, false, 50},
      {0, false, false, true, -1, false, true, false, 50}, {0, false, false, true, true, false, true, true, 50},
  };
  for (const Case& k : cases) {
    EnterPlan(k.zone, 0);
    const Value a = Node(1, 1, 2, 2, 5, 4), b = Node(1, 2, 2, 6, 5, 4);
    // Bridges and locks are written for both cells before tile_add, which settles the door's kind
    // as it makes it.
    SetGrid("g_bridges", 1, 1, k.bridgeA);
    SetGrid("g_bridges", 1, 2, k.bridgeB);
    SetGrid("g_doors", 1, 1, k.lockA);
    SetGrid("g_doors", 1, 2, k.lockB);
    // A's bottom wall is row 2 + 4 - 1 = 5. No walls are built here, so both rooms are passed in.
    const Value door = Script("tile_add", {4, 3, 5, a, b});
    const std::string what = "bridges " + std::to_string(k.bridgeA.Int()) + "/" + std::to_string(k.bridgeB.Int()) +
                             " locks " + std::to_string(k.lockA.Truth()) + "/" + std::to_string(k.lockB.Truth());
    EXPECT_TRUE(Get(door, "vertical").Truth()) << what;
    EXPECT_EQ(Get(door, "moveable").Truth(), k.moveable) << what;
    EXPECT_EQ(Get(door, "open").Truth(), k.open) << what;
    EXPECT_EQ(Get(door, "locked").Truth(), k.locked) << what;
    EXPECT_EQ(Get(door, "depth").Real(), k.depth) << what;
  }
}

}  // namespace
}  // namespace floor_test
