// The floor's room nodes: their links and light, the path flags, the reachability flood from a
// room's first door, the bridge chain along the waypoints, and the lists a node frees.
#include <algorithm>

#include "tests/game/map/TileTestSupport.h"

namespace floor_test {
namespace {

using RoomGraph = TileRun;

// The number fields are read as soon as the nodes exist, but the links only after event 2, which
// is raised once all four rooms stand: a link holds another node's id, so each room it names has
// to be there first.
TEST_F(RoomGraph, ANodeLinksTheRoomsBesideItAndLightsItsRectangle) {
  EnterZone(0);
  const Value middle = Room({1, 1, 3, 3, 5, 4});
  const Value right = Room({2, 1, 12, 3, 4, 4});
  const Value below = Room({1, 2, 3, 12, 1, 1});
  const Value corner = Room({0, 0, 20, 20, 4, 3});
  // A key is the asking cell's number times 100 plus the other's, and a cell's number is x * 10 +
  // y: (1, 1) is 11 and (1, 2) is 12, giving 1112. The reverse key 1211 is not inserted, so the
  // lower room still lists the middle one as a neighbour.
  g_cut_passages.insert(11 * 100 + 12);  // (1, 1) to (1, 2): beside it, not joined
  EXPECT_EQ(Get(middle, "xpos").Real(), 1);
  EXPECT_EQ(Get(middle, "ypos").Real(), 1);
  EXPECT_TRUE(Get(middle, "locked").Truth());
  EXPECT_EQ(Get(middle, "value").Real(), 10000000000.0);
  Raise(kRoom, 2);
  EXPECT_EQ(ListOf(Get(middle, "adjacent")), (std::vector<double>{right.Real(), below.Real()}));
  EXPECT_EQ(ListOf(Get(middle, "neighbours")), (std::vector<double>{right.Real()}));
  EXPECT_EQ(ListOf(Get(corner, "adjacent")), std::vector<double>{}) << "the grid's corner meets nothing outside";
  EXPECT_EQ(ListOf(Get(below, "neighbours")), (std::vector<double>{middle.Real()}))
      << "each room keeps its own view: only (1, 1) to (1, 2) was cut";

  struct Light {
    double x, y, radius;
  };
  // Lights are keyed by their room's id, so the checks don't depend on the order in which the
  // instances are listed.
  std::vector<std::pair<double, Light>> lights;
  for (CInstance* i : run->Instances(kLight)) {
    lights.push_back({run->Variable(i, "parent_room").Real(), {i->x, i->y, run->Variable(i, "init_radius").Real()}});
  }
  ASSERT_EQ(lights.size(), 4u);
  const auto lightOf = [&](const Value& room) {
    for (const auto& [parent, light] : lights) {
      if (parent == room.Real()) return light;
    }
    // No light has a radius of -1, so a room without a light fails the checks below instead of
    // borrowing another room's values.
    return Light{-1, -1, -1};
  };
  const Light five = lightOf(middle), four = lightOf(right), one = lightOf(below);
  // The centre is the room's tile plus half its size, rounded down: 3 + 5 div 2 = 5, times 24
  // pixels gives 120. The height of 4 also gives 2, so y is 120 as well.
  EXPECT_EQ(five.x, (3 + 2) * 24);
  EXPECT_EQ(five.y, (3 + 2) * 24);
  EXPECT_EQ(five.radius, 84);
  EXPECT_EQ(four.x, (12 + 2) * 24) << "a width of 4 lights the same column as 5";
  EXPECT_EQ(one.radius, 36);
}

// Event 3 follows parent from room to room until it reads -1. The lone room goes first, and start
// is checked before the long chain is raised, so the flags seen at the end can only come from the
// walk end, step, start.
TEST_F(RoomGraph, ThePathFlagRunsBackAlongTheParentsToTheSearchesStart) {
  EnterZone(0);
  const Value start = Room({1, 1, 3, 3, 3, 3});
  const Value step = Room({2, 1, 8, 3, 3, 3});
  const Value end = Room({3, 1, 13, 3, 3, 3});
  const Value aside = Room({3, 2, 13, 8, 3, 3});
  Set(end, "parent", step);
  Set(step, "parent", start);
  Set(start, "parent", -1);
  Set(aside, "parent", -1);
  Raise(aside, 3);
  EXPECT_TRUE(Get(aside, "in_path").Truth()) << "a parent of -1 flags the room alone";
  EXPECT_FALSE(Get(start, "in_path").Truth());
  Raise(end, 3);
  for (const Value& room : {start, step, end}) EXPECT_TRUE(Get(room, "in_path").Truth());
}

// In the split cases the walls at (4, 3) and (4, 4) part column 3 from column 5. A flood from the
// door at (2, 3) reaches (3, 3) and (3, 4) but neither floor of column 5. The second door at (6,
// 4) touches (5, 4), so the third case would pass if every door started a flood.
TEST_F(RoomGraph, TheReachabilityCheckFloodsFromTheFirstDoorAlone) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> walls;  // floors of the room made walls
    std::vector<std::pair<int32_t, int32_t>> doors;  // on the room's border, in creation order
    bool fails;
  };
  // The room's floors are (3..5, 3..4); its left wall is column 2, its right wall column 6.
  const Case cases[] = {
      {"one door, every floor reached", {}, {{2, 3}}, false},
      {"split by a wall, the door on one side", {{4, 3}, {4, 4}}, {{2, 3}}, true},
      {"a door on each side: the flood starts from one alone", {{4, 3}, {4, 4}}, {{2, 3}, {6, 4}}, true},
      {"two doors into one whole room", {}, {{2, 3}, {6, 4}}, false},
      {"no door", {}, {}, true},
  };
  for (const Case& c : cases) {
    EnterZone(0);
    // The event reports only through this global, so it is put back to false before each case; a
    // true read afterwards then belongs to the case at hand.
    run->SetGlobal("g_map_generation_error", false);
    const Value room = Room({1, 1, 2, 2, 5, 4});
    for (const auto& [cx, cy] : c.walls) {
      // The floor goes before the wall is laid, so the tile no longer counts among the floors that
      // have to be reached.
      CallBuiltin("instance_destroy", {At(kFloor, cx, cy)});
      Tile(kWall, cx, cy, room);
    }
    for (const auto& [cx, cy] : c.doors) Door(cx, cy, room, -1, true);
    Raise(room, 4);
    EXPECT_EQ(run->Global("g_map_generation_error").Truth(), c.fails) << c.what;
  }
}

// The door counts 1 and each step to a side adds 1: (3, 3) gets 2, (3, 4) and (4, 3) get 3, and
// (4, 4) gets 4. A diagonal step from (3, 3) would give (4, 4) a 3, so the table also rules out
// corner moves.
TEST_F(RoomGraph, TheFloodsStepCountsGoSideToSideOnlyAndComeOutAlikeTwice) {
  EnterZone(0);
  run->SetGlobal("g_map_generation_error", false);
  const Value room = Room({1, 1, 2, 2, 5, 4});
  const Value door = Door(2, 3, room, -1, true);
  Raise(room, 4);
  const double want[2][3] = {{2, 3, 4}, {3, 4, 5}};  // rows 3 and 4, columns 3..5
  for (int32_t pass = 0; pass < 2; ++pass) {
    for (int32_t cy = 3; cy <= 4; ++cy) {
      for (int32_t cx = 3; cx <= 5; ++cx) {
        EXPECT_EQ(Get(At(kFloor, cx, cy), "dfs_value").Real(), want[cy - 3][cx - 3]) << cx << "," << cy << " pass " << pass;
      }
    }
    // The next flood starts on floors that still carry the last one's counts. They must neither
    // stop it nor add to its numbers, or the second pass and the error check after the loop would
    // differ.
    Raise(room, 4);
  }
  EXPECT_EQ(Get(door, "dfs_value").Real(), 1);
  EXPECT_FALSE(run->Global("g_map_generation_error").Truth());

  // A floor that touches the door only at a corner is not reached through it.
  EnterZone(0);
  // This node is made without the Room helper, and the test gives it a single floor. The door at
  // (29, 31) is one column left of and one row below the floor at (30, 30), so they share a corner
  // but no side, and the flood ends at the door.
  const Value lone = Make(kRoom, 5 * 24, 5 * 24);
  Tile(kFloor, 30, 30, lone);
  Door(29, 31, lone, -1, true);
  Raise(lone, 4);
  EXPECT_TRUE(run->Global("g_map_generation_error").Truth());
}

// The waypoints are linked by hand through dfs_parent, from goal to middle to start, so no flood
// is needed first. Raising event 1 on the goal alone must lay all three bridges, each belonging to
// the room of its floor.
TEST_F(RoomGraph, ABridgeChainLaysABridgeOnEveryWaypointBackToTheSearchesStart) {
  EnterZone(0);
  const Value room = Room({1, 1, 2, 2, 5, 4});
  const Value goal = At(kFloor, 5, 3), middle = At(kFloor, 4, 3), start = At(kFloor, 3, 3);
  Set(goal, "dfs_parent", middle);
  Set(middle, "dfs_parent", start);
  Raise(goal, 1);
  std::vector<std::pair<int32_t, int32_t>> bridges;
  for (CInstance* i : run->Instances(kBridge)) {
    EXPECT_EQ(run->Variable(i, "parent_room").Real(), room.Real());
    bridges.push_back({int32_t(i->x) / 24, int32_t(i->y) / 24});
  }
  // Sorted because the order in which the bridges are laid is not part of what is tested.
  std::sort(bridges.begin(), bridges.end());
  EXPECT_EQ(bridges, (std::vector<std::pair<int32_t, int32_t>>{{3, 3}, {4, 3}, {5, 3}}));
  // The start already has a bridge from the first chain and gets another, 3 + 1 = 4: the event
  // doesn't look for a bridge on the tile, and it goes no further than a floor without a parent.
  Raise(start, 1);
  EXPECT_EQ(run->Instances(kBridge).size(), 4u) << "the chain's start lays one";
}

TEST_F(RoomGraph, ANodesListsGoWithItWhenTheNextFloorClearsTheMap) {
  EnterZone(0);
  run->LogInsteadOf<"generate_room">();  // the floor start makes no node of its own
  std::vector<Value> lists;
  for (int32_t floor = 0; floor < 2; ++floor) {
    const Value a = Room({1, 1, 2, 2, 5, 4}), b = Room({2, 1, 10, 2, 4, 3});
    for (const Value& room : {a, b}) {
      // The list ids are taken before Generate clears the map, since the nodes that hold them are
      // gone afterwards. Two floors of two rooms with two lists each make 8 ids.
      for (const char* list : {"neighbours", "adjacent"}) lists.push_back(Get(room, list));
    }
    Generate();
  }
  // The 2 is GameMaker's ds_type_list. The ids are checked only after both floors are cleared,
  // because a freed list number can be given out again: a check between the rounds could meet a
  // newer list under an old number.
  for (const Value& list : lists) EXPECT_FALSE(CallBuiltin("ds_exists", {list, 2}).Truth()) << list.Real();
}

}  // namespace
}  // namespace floor_test
