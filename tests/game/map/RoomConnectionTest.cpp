// Phases 4 and 5: connect_room joins a room to its right and lower neighbours through a door and
// tests every new door; curve_room turns walls of a room into floor where nothing keeps them.
#include <set>
#include <utility>

#include "tests/game/map/RoomTestSupport.h"

namespace floor_test {
namespace {

class RoomConnection : public RoomRun {
 protected:
  // Rooms of cells (1, 1) and the next cell, built; the join is then asked of (1, 1).
  void TwoRooms(int32_t zone, int32_t spacing, int32_t bx, int32_t by, int32_t btx, int32_t bty, int32_t bw = 5,
                int32_t bh = 4, int32_t aw = 5, int32_t ah = 4) {
    EnterPlan(zone, spacing);
    Plan({{1, 1}, {bx, by}});
    a = Node(1, 1, 2, 2, aw, ah);
    b = Node(bx, by, btx, bty, bw, bh);
    Script("build_room", {1, 1});
    Script("build_room", {bx, by});
    Mark();
  }
  bool Joined(int32_t p, int32_t q) const {
    return game_test::ArrayAt(game_test::ArrayAt(run->Global("g_connected"), p), q).Truth();
  }
  Value a, b;
};

TEST_F(RoomConnection, ADoorStandsOnARowInsideBothRoomsAndTooFewRowsFailTheBuild) {
  // Rows 2..5 and 3..6 leave row 4 alone: lo = hi = 4.
  TwoRooms(0, 0, 2, 1, 7, 3);
  run->Random().Irandom(4).Choose(1);
  Script("connect_room", {1, 1});
  EXPECT_FALSE(Failed());
  const Value door = At(kDoor, 6, 4);
  ASSERT_TRUE(Found(door)) << "the door in the left room's wall";
  EXPECT_EQ(Get(door, "parent_room").Real(), a.Real());
  EXPECT_EQ(Get(door, "second_parent_room").Real(), b.Real());
  EXPECT_TRUE(Found(At(kFloor, 7, 4))) << "a floor through the facing wall";
  EXPECT_TRUE(Get(door, "init").Truth()) << "tested";
  EXPECT_TRUE(Joined(11, 21) && Joined(21, 11));
  // Rows 4..7 leave none.
  TwoRooms(0, 0, 2, 1, 7, 4);
  Script("connect_room", {1, 1});
  EXPECT_TRUE(Failed());
  EXPECT_EQ(Traces(), (std::vector<std::string>{"trace(\"connect_room\",1,1)", "trace(\"can't connect room to the right\",1,1)"}));
  EXPECT_FALSE(Joined(11, 21));
  EXPECT_EQ(Count(kDoor), 0);
}

TEST_F(RoomConnection, TheOtherChoicePutsTheDoorInTheFacingWallAndTheMiddleTypeCentresItAfterTheDraw) {
  TwoRooms(0, 0, 2, 1, 7, 2, 5, 6, 5, 6);  // rows 3..6 are common
  SetGrid("g_types", 2, 1, 25);
  run->Random().Irandom(6).Choose(0);
  Script("connect_room", {1, 1});
  EXPECT_EQ(run->Random().Pending(), 0u) << "the row is drawn all the same";
  EXPECT_TRUE(Found(At(kFloor, 6, 4))) << "(3 + 6) div 2: a floor through the own wall";
  const Value door = At(kDoor, 7, 4);
  ASSERT_TRUE(Found(door)) << "the door in the facing wall";
  EXPECT_EQ(Get(door, "parent_room").Real(), b.Real());
  EXPECT_EQ(Get(door, "second_parent_room").Real(), a.Real());
  EXPECT_FALSE(Failed());
}

TEST_F(RoomConnection, TheLavasOneWideDoorPassesTheDoorTestAcrossTheFacingWall) {
  TwoRooms(2, 0, 2, 1, 7, 2);
  run->Random().Irandom(3);
  Script("connect_room", {1, 1});
  const Value door = At(kDoor, 6, 3);
  ASSERT_TRUE(Found(door));
  EXPECT_EQ(Get(door, "image_xscale").Real(), 2);
  EXPECT_TRUE(Found(At(kWall, 7, 3))) << "the facing wall stays";
  EXPECT_TRUE(Found(At(kWall, 6, 3))) << "and the wall under the door";
  EXPECT_FALSE(Failed()) << Traces().size();
}

TEST_F(RoomConnection, APassageDownwardsTakesItsColumnAndTheFixedColumnWhereAFloorAsksForIt) {
  TwoRooms(0, 0, 1, 2, 2, 6);
  run->Random().Irandom(4).Choose(1);
  Script("connect_room", {1, 1});
  const Value door = At(kDoor, 4, 5);
  ASSERT_TRUE(Found(door));
  EXPECT_TRUE(Get(door, "vertical").Truth());
  EXPECT_TRUE(Found(At(kFloor, 4, 6)));
  EXPECT_TRUE(Joined(11, 12) && Joined(12, 11));
}

TEST_F(RoomConnection, TheStorysFixedPassagesTakeTheirRowOrColumnAfterTheDraw) {
  struct Case {
    int32_t quest, floor;
    double progression;
    int32_t x, y;  // the cell joined to its right (right) or lower neighbour
    bool right;
    int32_t door;  // the fixed row or column
  };
  // Quest 8's fourth floor: every passage downwards; quest 5's third: the cell (5, 2)
  // downwards; the fifth chapter's fifth floor: the cell (1, 2) to the right.
  for (const Case& k : {Case{8, 4, 1000, 1, 1, false, 20}, Case{5, 3, 1000, 5, 2, false, 44},
                        Case{2, 5, 30004, 1, 2, true, 27}}) {
    EnterPlan(0, 0);
    run->SetGlobal("g_challenge_mode", false);
    run->SetGlobal("g_current_quest", CallBuiltin("int64", {k.quest}));
    run->SetGlobal("g_dungeon_floor", k.floor);
    run->SetGlobal("g_quest_progression", k.progression);
    const int32_t nx = k.x + (k.right ? 1 : 0), ny = k.y + (k.right ? 0 : 1);
    Plan({{k.x, k.y}, {nx, ny}});
    // Large rooms from tile (1, 1) on, the second beyond the first's far wall (tile 30).
    const int32_t w = k.right ? 30 : 50, h = 30;
    Node(k.x, k.y, 1, 1, w, h);
    Node(nx, ny, k.right ? 31 : 1, k.right ? 1 : 31, w, h);
    Script("build_room", {k.x, k.y});
    Script("build_room", {nx, ny});
    run->Random().Irandom(2).Choose(1);
    Script("connect_room", {k.x, k.y});
    EXPECT_EQ(run->Random().Pending(), 0u);
    EXPECT_TRUE(Found(At(kDoor, k.right ? 30 : k.door, k.right ? k.door : 30))) << "Q" << k.quest << "F" << k.floor;
    EXPECT_FALSE(Failed());
  }
}

TEST_F(RoomConnection, ADoorWithoutItsFloorsAndWallsFailsTheBuildAndIsTestedOnce) {
  for (const bool vertical : {false, true}) {
    EnterPlan(0, 0);
    Plan({{1, 1}});
    const Value room = Node(1, 1, 2, 2, 5, 4);
    Script("build_room", {1, 1});
    const Value door = Tile(kDoor, 20, 20, room);
    Set(door, "vertical", vertical);
    Mark();
    Script("connect_room", {1, 1});
    EXPECT_TRUE(Failed());
    EXPECT_EQ(Traces().back(), vertical ? "trace(\"door problem 2\")" : "trace(\"door problem 1\")");
    EXPECT_TRUE(Get(door, "init").Truth());
    run->SetGlobal("g_map_generation_error", false);
    Script("connect_room", {1, 1});
    EXPECT_FALSE(Failed()) << "a tested door is not tested again";
  }
}

TEST_F(RoomConnection, AFailedBuildOnlyPrintsTheCell) {
  TwoRooms(0, 0, 2, 1, 7, 2);
  run->SetGlobal("g_map_generation_error", true);
  Script("connect_room", {1, 1});
  EXPECT_EQ(DebugLines("connect room:1 1").size(), 1u);
  EXPECT_TRUE(Traces().empty());
  EXPECT_EQ(Count(kDoor), 0);
}

TEST_F(RoomConnection, ALayoutJoinsOnlyWhereBothDirectionsAsk) {
  EnterPlan(0, 0);
  run->SetGlobal("g_generation_from_file", true);
  CallBuiltin("array_set", {game_test::ArrayAt(run->Global("g_connection"), 11), 21, true});
  EXPECT_FALSE(Script("check_connection", {1, 1, 2, 1}).Truth());
  Passage(11, 21);
  EXPECT_TRUE(Script("check_connection", {1, 1, 2, 1}).Truth());
  EXPECT_TRUE(Script("check_connection", {2, 1, 1, 1}).Truth());
  run->SetGlobal("g_generation_from_file", false);
  EXPECT_TRUE(Script("check_connection", {1, 1, 5, 5}).Truth()) << "a random floor joins all";
  const Value room = Node(2, 1, 7, 2, 5, 4);
  EXPECT_EQ(Script("check_connection", {1, 1, 2, 1, true}).Real(), room.Real()) << "the room it asks for";
  EXPECT_EQ(Script("check_connection", {1, 1, 3, 1, true}).Real(), -4);
}

// curve_room with every draw 2 or more: the walls that stay are the ones something keeps.
class RoomShapes : public RoomConnection {
 protected:
  // Answers for n walls met, and one left over to count them by.
  void TakeEveryWall(int32_t n) {
    for (int32_t i = 0; i < n; ++i) run->Random().Irandom(3);
    run->Random().Irandom(0);
  }
};

TEST_F(RoomShapes, WallsBesideADoorOrAboveAType10StructureStayAndTheRestBecomeFloor) {
  EnterPlan(0, 0);
  Plan({{1, 1}});
  const Value room = Node(1, 1, 2, 2, 5, 4);
  Script("build_room", {1, 1});
  Door(6, 3, room, room, false);
  const Value structure = Make(54, 4 * 24, 6 * 24);
  Set(structure, "mask_index", 25);
  Set(structure, "image_xscale", 1.5);
  Set(structure, "image_yscale", 1.5);
  Set(structure, "type", 10);
  TakeEveryWall(13);
  Script("curve_room", {1, 1});
  EXPECT_EQ(run->Random().Pending(), 1u) << "one draw per wall met";
  std::set<std::pair<int32_t, int32_t>> walls;
  for (CInstance* i : run->Instances(kWall)) walls.insert({int32_t(i->x) / 24, int32_t(i->y) / 24});
  EXPECT_EQ(walls, (std::set<std::pair<int32_t, int32_t>>{{5, 2}, {6, 2}, {6, 4}, {4, 5}}));
  EXPECT_EQ(Get(At(kFloor, 2, 2), "parent_room").Real(), room.Real()) << "a curved corner is the room's floor";
}

TEST_F(RoomShapes, AWallAmongFourWallsOrBesideAnotherRoomsFloorStays) {
  // Four rooms side by side (spacing 0): (6, 5) has walls on all four sides.
  EnterPlan(0, 0);
  Plan({{1, 1}, {2, 1}, {1, 2}, {2, 2}});
  Node(1, 1, 2, 2, 5, 4);
  Node(2, 1, 7, 2, 5, 4);
  Node(1, 2, 2, 6, 5, 4);
  Node(2, 2, 7, 6, 5, 4);
  for (const auto& [x, y] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 2}}) Script("build_room", {x, y});
  // In scan order the 10th and 13th walls met, (5, 5) and (6, 4), stay by their draw.
  for (int32_t i = 1; i <= 14; ++i) run->Random().Irandom(i == 10 || i == 13 ? 0 : 3);
  Script("curve_room", {1, 1});
  EXPECT_TRUE(Found(At(kWall, 6, 5))) << "among four walls";
  EXPECT_FALSE(Found(At(kWall, 2, 2))) << "an outer corner";
  // Sharing a wall (spacing 1): the other room's floor keeps the whole shared column.
  EnterPlan(1, 1);
  Plan({{1, 1}, {2, 1}});
  Node(1, 1, 2, 2, 5, 4);
  Node(2, 1, 6, 2, 5, 4);
  Script("build_room", {1, 1});
  Script("build_room", {2, 1});
  TakeEveryWall(14);
  Script("curve_room", {1, 1});
  for (int32_t cy = 2; cy <= 5; ++cy) EXPECT_TRUE(Found(At(kWall, 6, cy))) << cy;
  EXPECT_FALSE(Found(At(kWall, 5, 2)));
}

TEST_F(RoomShapes, TheHugeRoomsKeepTheirTopRows) {
  struct Case {
    const char* room;
    int32_t quest, floor, rows;
  };
  for (const Case& k : {Case{"Kohler", 3, 2, 3}, Case{"Amethor", 6, 4, 5}}) {
    EnterPlan(0, 0);
    run->SetGlobal("g_challenge_mode", k.quest == 3);  // the Kohler room of a challenge run's second floor
    run->SetGlobal("g_current_quest", CallBuiltin("int64", {k.quest}));
    run->SetGlobal("g_dungeon_floor", k.floor);
    run->SetGlobal("g_huge_room_x", 1);
    run->SetGlobal("g_huge_room_y", 1);
    Plan({{1, 1}});
    Node(1, 1, 2, 2, 6, 9);
    Script("build_room", {1, 1});
    // The walls met below the kept rows: both sides of the rows down to the bottom, and its inside.
    const int32_t met = 2 * (9 - k.rows) + 4;
    TakeEveryWall(met);
    Script("curve_room", {1, 1});
    EXPECT_EQ(run->Random().Pending(), 1u) << k.room;
    for (int32_t cy = 3; cy < 2 + k.rows; ++cy) {
      EXPECT_TRUE(Found(At(kWall, 2, cy))) << k.room << " " << cy;
      EXPECT_TRUE(Found(At(kWall, 7, cy))) << k.room << " " << cy;
    }
    EXPECT_FALSE(Found(At(kWall, 2, 2 + k.rows))) << k.room << ": the first row curved";
  }
}

}  // namespace
}  // namespace floor_test
