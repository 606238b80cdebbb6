// The tile-writing pass on floors built by hand: each wall, floor and door settles its tile from
// its neighbours and writes it into the wall, floor or deep-floor tilemap, by zone and room type.
#include "tests/game/map/TileTestSupport.h"

namespace floor_test {
namespace {

using TileWriting = TileRun;

// What one cell of the three tilemaps holds.
struct Cells3 {
  double wall, floor, deep;
};

TEST_F(TileWriting, WallsFloorsAndDoorsOfTheCavesWriteTheirMasks) {
  EnterZone(0);
  const Value a = Room({1, 1, 2, 2, 5, 4});    // floors 3..5 x 3..4
  const Value b = Room({2, 1, 10, 2, 5, 5});   // floors 11..13 x 3..5, (12, 4) with no wall beside it
  const Value c = Room({3, 1, 20, 2, 5, 5});   // its middle floor becomes a wall with floors all round
  const Value hall = Room({4, 1, 30, 2, 5, 5, 18});
  CallBuiltin("instance_destroy", {At(kFloor, 22, 4)});
  Tile(kWall, 22, 4, c);
  const Value side = Door(6, 3, a, b, true);
  const Value bottom = Door(4, 5, a, -1, false);
  WriteTiles();

  struct Case {
    const char* what;
    int32_t cx, cy;
    Cells3 want;
  };
  const Case cases[] = {
      {"a corner wall among walls", 2, 2, {112, 0, 0}},
      {"a top wall over a floor", 3, 2, {8, 0, 0}},
      {"a floor with walls above and left", 3, 3, {0, 19, 16}},
      {"a floor with a wall above", 4, 3, {0, 17, 16}},
      {"a floor with no wall beside it", 12, 4, {0, 0, 16}},
      {"a wall with floors all round", 22, 4, {15, 0, 0}},
      {"a floor of a type-18 room with no wall beside it", 32, 4, {0, 128, 128}},
      {"a vertical door", 6, 3, {0, 33, 16}},
      {"a horizontal door", 4, 5, {0, 32, 16}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cell("g_wall_tilemap", c.cx, c.cy), c.want.wall) << c.what;
    EXPECT_EQ(Cell("g_floor_tilemap", c.cx, c.cy), c.want.floor) << c.what;
    EXPECT_EQ(Cell("g_deep_floor_tilemap", c.cx, c.cy), c.want.deep) << c.what;
  }
  EXPECT_EQ(Get(At(kWall, 2, 2), "tile").Real(), 0);
  EXPECT_EQ(Get(At(kWall, 22, 4), "tile").Real(), 15);
  EXPECT_EQ(Get(At(kFloor, 3, 3), "index").Real(), 19);
  EXPECT_EQ(Get(At(kFloor, 3, 3), "tile").Real(), 19);
  EXPECT_EQ(Get(side, "tile").Real(), 33);
  EXPECT_EQ(Get(bottom, "tile").Real(), 32);
  EXPECT_EQ(Get(hall, "xpos").Real(), 4);
}

TEST_F(TileWriting, AFloorOrDoorOnADeepFloorWritesNothingButTheFloorStillArmsItsAlarm) {
  EnterZone(0);
  const Value a = Room({1, 1, 2, 2, 5, 4});
  const Value door = Door(6, 3, a, -1, true);
  Make(kDeepFloor, 4 * 24, 3 * 24);
  Make(kDeepFloor, 6 * 24, 3 * 24);
  WriteTiles();
  for (const auto& [cx, cy] : {std::pair{4, 3}, {6, 3}}) {
    EXPECT_EQ(Cell("g_floor_tilemap", cx, cy), 0) << cx;
    EXPECT_EQ(Cell("g_deep_floor_tilemap", cx, cy), 0) << cx;
  }
  EXPECT_EQ(Cell("g_floor_tilemap", 3, 3), 19) << "the floor beside it writes";
  CInstance* floor = Instance_FindById(At(kFloor, 4, 3).Int());
  EXPECT_EQ(run->Alarm(floor, 0), 1);
  EXPECT_EQ(Get(door, "tile").Real(), 33);
}

TEST_F(TileWriting, TheCorruptedZonesWallVariantsFollowTheirDraws) {
  EnterZone(5);
  // Three lone walls, written newest first (the order `with` visits them), each drawing in turn:
  // 2 (< 3: 112); 5 then 4 (> 3: 128); 5 then 3 (plain).
  const Value walls[] = {Tile(kWall, 40, 40), Tile(kWall, 42, 40), Tile(kWall, 44, 40)};
  run->Random().Irandom(2).Irandom(5).Irandom(4).Irandom(5).Irandom(3);
  WriteTiles();
  EXPECT_EQ(run->Random().Pending(), 0u);
  const double tiles[] = {0, 128, 112}, cells[] = {112, 128, 112};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Get(walls[i], "tile").Real(), tiles[i]) << i;
    EXPECT_EQ(Cell("g_wall_tilemap", 40 + 2 * i, 40), cells[i]) << i;
  }
}

TEST_F(TileWriting, IslandsFloorsLieOnTheFloorLayerAndDoorsWriteNothing) {
  EnterZone(1);
  const Value a = Room({1, 1, 2, 2, 5, 5});
  const Value door = Door(6, 3, a, -1, true);
  WriteTiles();
  EXPECT_EQ(Get(door, "tile").Real(), 16);
  for (const char* tilemap : {"g_wall_tilemap", "g_floor_tilemap", "g_deep_floor_tilemap"}) {
    EXPECT_EQ(Cell(tilemap, 6, 3), 0) << tilemap;
  }
  EXPECT_EQ(Cell("g_floor_tilemap", 4, 4), 16) << "a floor with no wall beside it";
  EXPECT_EQ(Cell("g_floor_tilemap", 3, 3), 19);
  EXPECT_EQ(Cell("g_deep_floor_tilemap", 3, 3), 0);
  EXPECT_EQ(Cell("g_wall_tilemap", 2, 2), 112);
}

TEST_F(TileWriting, TheFloorsOfAType25RoomTakeTheirOwnTiles) {
  EnterZone(0);
  Room({1, 1, 2, 2, 3, 3, 25});  // one floor, at (3, 3)
  run->Random().Irandom(2);
  WriteTiles();
  const Value floor = At(kFloor, 3, 3);
  EXPECT_EQ(Get(floor, "index").Real(), 98) << "96 + 3 x vertical (false) + the draw";
  EXPECT_FALSE(Get(floor, "last").Truth());
  EXPECT_EQ(Cell("g_floor_tilemap", 3, 3), 98);
  EXPECT_EQ(Cell("g_deep_floor_tilemap", 3, 3), 98);
}

}  // namespace
}  // namespace floor_test
