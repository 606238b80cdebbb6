// The bridges, webs and corals of hand-laid floors on the default data: a bridge's picture from
// its neighbours and doors, the floors it re-tiles, its fall drawn frame by frame; a web block's
// tiles and the cell that pulls its structure and the hero figure; a coral's growth (each draw
// where it is named) and its tile by colour and kind.
#include <algorithm>

#include "tests/game/map/TileTestSupport.h"

KV_VARIABLE(alarm);

namespace floor_test {
namespace {

KV_LAMBDA(SetAlarmZero) {
  ksl.With(args[0], [&] { ksl.self[v_alarm][0] = args[1]; });
  return ksl::Value();
}

constexpr int32_t kWeb = 36, kStructure = 54, kWater = 9;

class MapTerrain : public TileRun {
 protected:
  // A room of 8 x 7 tiles at (10, 10) on square (0, 0), and one beside it on square (1, 0).
  void TwoRooms(int32_t zone = 0) {
    EnterZone(zone);
    left = Room({0, 0, 10, 10, 8, 7});
    right = Room({1, 0, 17, 10, 6, 7});
  }
  Value Bridge(int32_t cx, int32_t cy, const Value& room, bool crystal = false, int32_t tile = 0) {
    const Value b = Tile(kBridge, cx, cy, room);
    Set(b, "crystal", crystal);
    Set(b, "tile", tile);
    return b;
  }
  Value left, right;
};

TEST_F(MapTerrain, ABridgeJoinsItsBridgeNeighboursAndACrystalOneTurnsToTheFirstDoor) {
  TwoRooms();
  // A plus of bridges inside the left room, one alone, and a vertical run under a door.
  const Value centre = Bridge(13, 13, left);
  for (auto [dx, dy] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}}) Bridge(13 + dx, 13 + dy, left);
  const Value alone = Bridge(16, 11, left);
  const Value door = Door(17, 12, left, right, false);
  Bridge(17, 12, left);  // the bridge on the door's cell
  const Value run = Bridge(17, 13, left);
  Bridge(17, 14, left);
  // Crystal bridges: doors below and to the left (below wins), and none at all.
  Door(11, 16, left, left, true);
  Door(10, 15, left, left, false);
  const Value crystal = Bridge(11, 15, left, true, 4);
  const Value lone = Bridge(15, 15, left, true, 2);
  Raise(kBridge, 0);
  EXPECT_EQ(Get(centre, "tile").Real(), 15);
  EXPECT_EQ(Get(alone, "tile").Real(), 0);
  EXPECT_EQ(Get(run, "tile").Real(), 0) << "a vertical run under a door";
  EXPECT_EQ(Get(crystal, "tile").Real(), 9);
  EXPECT_EQ(Get(lone, "tile").Real(), 2) << "no door: the tile it came with";
  EXPECT_TRUE(Found(door));
}

TEST_F(MapTerrain, ABridgeOnADoorWritesItsPictureThereAndOneElsewhereRetilesItsRoomsFloors) {
  struct Case {
    int32_t zone;
    bool vertical;
    double tile;  // written on the door's cell; 0 for none
  } cases[] = {{0, false, 35}, {0, true, 0}, {3, true, 37}};
  for (const Case& k : cases) {
    TwoRooms(k.zone);
    Door(17, 12, left, right, k.vertical);
    Bridge(17, 12, left);
    Bridge(k.vertical ? 17 : 18, k.vertical ? 13 : 12, -1);  // the bridge's next cell, of no room
    Raise(kBridge, 0);
    EXPECT_EQ(Cell("g_floor_tilemap", 17, 12), k.tile) << "zone " << k.zone << " vertical " << k.vertical;
    EXPECT_EQ(Cell("g_floor_tilemap", 11, 11), 0) << "a bridge on a door re-tiles no floor";
  }
  TwoRooms();
  Bridge(14, 14, left);
  Raise(kBridge, 0);
  struct Floor {
    int32_t cx, cy;
    double tile;
  } floors[] = {{11, 11, 75}, {12, 11, 65}, {16, 11, 77}, {11, 12, 64}, {16, 15, 64}};
  for (const Floor& f : floors) {
    EXPECT_EQ(Cell("g_floor_tilemap", f.cx, f.cy), f.tile) << f.cx << "," << f.cy;
    EXPECT_EQ(Get(At(kFloor, f.cx, f.cy), "tile").Real(), f.tile);
  }
  EXPECT_EQ(Cell("g_floor_tilemap", 19, 12), 0) << "the other room's floors stay";
}

TEST_F(MapTerrain, AFallingBridgeSoundsOnceAndDrawsEachSubImageThriceThenStaysFallen) {
  TwoRooms(4);
  run->LogInsteadOf<"sound_play">();
  const Value b = Bridge(14, 14, left);
  const Value crystal = Bridge(15, 14, left, true, 3);
  Raise(kBridge, 0);
  const Value tile = Get(b, "tile");
  game_test::CallScript(SetAlarmZero, {b, 1});  // the collapse reaches it next step
  Mark();
  std::vector<int32_t> frames;
  for (int32_t frame = 0; frame < 26; ++frame) {
    run->Frames(1);
    for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.x != 14 * 24 || d.record.y != 14 * 24 || std::string(d.record.call) != "draw_sprite_part") continue;
      EXPECT_EQ(d.record.sprite, CallBuiltin("asset_get_index", {"spr_bridge_crypts"}).Int());
      frames.push_back(d.record.frame);
    }
  }
  EXPECT_EQ(Logged({"sound_play"}).size(), 1u);
  ASSERT_EQ(frames.size(), 26u);
  EXPECT_EQ(frames[0], 0) << "the first frame drawn still shows the standing bridge";
  std::vector<int32_t> expected;  // the count at each draw, from 1 up to the fallen 21
  for (int32_t i = 0; i < 26; ++i) expected.push_back(std::min(1 + i, 21) / 3);
  EXPECT_EQ(frames, expected) << "three drawn frames a sub-image, then the last one held";
  EXPECT_EQ(Get(b, "fall").Real(), 21);
  EXPECT_EQ(Get(b, "tile"), tile);
  bool crystalDrawn = false;
  for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
    crystalDrawn = crystalDrawn || (d.record.x == 15 * 24 && d.record.sprite == CallBuiltin("asset_get_index", {"spr_bridge_crystal"}).Int());
  }
  EXPECT_TRUE(crystalDrawn) << "a crystal bridge draws its own strip in any zone";
  EXPECT_EQ(Get(crystal, "fall").Real(), 0) << "a standing bridge never counts";
}

TEST_F(MapTerrain, ACollapseFellsEveryBridgeOfTheRoomLeftTheOneBesideTheHerosSpotFirst) {
  TwoRooms();
  run->SetGlobal("g_last_hero_x", CallBuiltin("array_create", {2, 0}));
  run->SetGlobal("g_last_hero_y", CallBuiltin("array_create", {2, 0}));
  Set(right, "hero_xpos", 17 * 24 + 10);
  Set(right, "hero_ypos", 12 * 24);
  std::vector<Value> bridges;
  for (int32_t cx = 17; cx >= 13; --cx) bridges.push_back(Bridge(cx, 12, left));  // from beside the spot away
  const Value elsewhere = Bridge(19, 14, right);
  Call("bridge_collapse", {right});
  EXPECT_TRUE(Get(left, "collapsed").Truth());
  std::vector<int32_t> fellAt(bridges.size(), 0);
  for (int32_t frame = 1; frame <= 10; ++frame) {
    run->Frames(1);
    for (size_t i = 0; i < bridges.size(); ++i) {
      if (fellAt[i] == 0 && Get(bridges[i], "fall").Truth()) fellAt[i] = frame;
    }
  }
  // The distance runs from each cell's box: the two within a step of the spot fall at once.
  EXPECT_EQ(fellAt, (std::vector<int32_t>{1, 1, 1, 2, 3})) << "a step a cell, nearest first";
  EXPECT_EQ(Get(elsewhere, "fall").Real(), 0) << "another room's bridge stands";
}

TEST_F(MapTerrain, AWebBlockTilesByItsNeighboursAndItsLastInnerCellHoldsTheStructureAndFigure) {
  TwoRooms();
  const Value web = Make(kStructure, 11 * 24, 11 * 24);
  Set(web, "type", 16);
  Set(web, "parent_room", left);
  const Value hero = Make(kStructure, 15 * 24, 15 * 24);
  Set(hero, "type", 33);
  Set(hero, "parent_room", left);
  const Value other = Make(kStructure, 19 * 24, 12 * 24);
  Set(other, "type", 33);
  Set(other, "parent_room", right);
  for (int32_t i = 0; i < 4; ++i) {
    for (int32_t j = 0; j < 4; ++j) Call("instance_create_v", {(11 + i) * 24, (11 + j) * 24, kWeb, web});
  }
  // A web laid over the door of the two rooms goes at once; one on the other room's floor and
  // one on a wall stay untiled.
  Door(17, 12, left, right, false);
  const size_t before = run->Instances(kWeb).size();
  Call("instance_create_v", {17 * 24, 12 * 24, kWeb, web});
  EXPECT_EQ(run->Instances(kWeb).size(), before) << "no web on a door";
  const Value stray = Call("instance_create_v", {19 * 24, 14 * 24, kWeb, web});
  const Value walled = Call("instance_create_v", {10 * 24, 10 * 24, kWeb, web});

  Raise(kWeb, 0);
  const double expected[4][4] = {{12, 14, 14, 10}, {13, 15, 15, 11}, {13, 15, 15, 11}, {5, 7, 7, 3}};  // [row][column]
  for (int32_t j = 0; j < 4; ++j) {
    for (int32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(Get(At(kWeb, 11 + i, 11 + j), "tile").Real(), expected[j][i]) << i << "," << j;
      EXPECT_EQ(Cell("g_floor_tilemap", 11 + i, 11 + j), 80 + expected[j][i]);
    }
  }
  EXPECT_EQ(Get(stray, "tile").Real(), -1);
  EXPECT_EQ(Get(walled, "tile").Real(), -1);
  EXPECT_EQ(Cell("g_floor_tilemap", 19, 14), 0);
  // Each inner cell pulls them in turn; they stand together on the last one's cell.
  const double sx = Get(web, "x").Real(), sy = Get(web, "y").Real();
  EXPECT_TRUE((sx == 12 * 24 || sx == 13 * 24) && (sy == 12 * 24 || sy == 13 * 24)) << sx << "," << sy;
  EXPECT_EQ(Get(hero, "x").Real(), sx);
  EXPECT_EQ(Get(hero, "y").Real(), sy);
  EXPECT_EQ(Get(other, "x").Real(), 19 * 24) << "another room's figure stays";
}

class Corals : public TileRun {
 protected:
  // An oasis floor: a room of 6 x 6 tiles, and a block of wall to its right.
  void SetUp() override {
    TileRun::SetUp();
    if (!run) return;
    EnterZone(1);
    room = Room({0, 0, 10, 10, 6, 6});
    for (int32_t cx = 16; cx < 22; ++cx) {
      for (int32_t cy = 10; cy < 16; ++cy) Tile(kWall, cx, cy);
    }
  }
  static Value Coral(double x, double y, bool top, int32_t colour) { return Call("coral_create", {x, y, top, colour}); }
  std::vector<std::string> CoralsAt() const {
    std::vector<std::string> out;
    for (CInstance* c : run->Instances(11)) {
      const Value v = CallBuiltin("real", {Value(c->id)});
      out.push_back(std::to_string(int32_t(c->x)) + "," + std::to_string(int32_t(c->y)) + (Get(v, "top").Truth() ? " top " : " ") +
                    std::to_string(Get(v, "color").Int()));
    }
    return out;
  }
  Value room;
};

TEST_F(Corals, ACoralGrowsOnceEachWayFromARandomStartOntoFreeWallAtEvenOdds) {
  const double x = 19 * 24, y = 12 * 24;  // deep in the wall: no floor near
  const Value seed = Coral(x, y, false, 1);
  // Up first: up grows (4), down does not (7), left grows (0), right does not (9).
  run->Random().Irandom(2).Irandom(4).Irandom(7).Irandom(0).Irandom(9);
  Raise(seed, 1);
  EXPECT_EQ(run->Random().Pending(), 0u) << "one draw for the start and one for each free way";
  EXPECT_TRUE(Get(seed, "init").Truth());
  const std::vector<std::string> expected = {std::to_string(int32_t(x)) + "," + std::to_string(int32_t(y)) + " 1",
                                             std::to_string(int32_t(x)) + "," + std::to_string(int32_t(y) - 12) + " 1",
                                             std::to_string(int32_t(x) - 12) + "," + std::to_string(int32_t(y)) + " 1"};
  EXPECT_EQ(CoralsAt(), expected) << "bare pieces of the grower's colour, with no top";

  // Hemmed in: a coral left, a structure right, water above and the room's floor below draw
  // nothing but the start.
  const double hx = 16 * 24, hy = 11 * 24 + 12;
  for (CInstance* c : run->Instances(11)) CallBuiltin("instance_destroy", {Value(c->id)});
  const Value hemmed = Coral(hx, hy, false, 0);
  Coral(hx - 12, hy, false, 2);
  Set(Make(kStructure, int32_t(hx) + 12, int32_t(hy)), "type", 6);
  Make(kWater, int32_t(hx), int32_t(hy) - 12);
  CallBuiltin("instance_destroy", {At(kWall, 16, 12)});
  Tile(kFloor, 16, 12, room);
  run->Random().Irandom(0);
  Raise(hemmed, 1);
  EXPECT_EQ(run->Random().Pending(), 0u);
  EXPECT_EQ(CoralsAt().size(), 2u) << "it grew nowhere";
}

TEST_F(Corals, APieceBesideAFloorMostlyGetsATopAndABarePieceFromATopOneToo) {
  // A lower coral on the room's wall grows down onto wall beside the floor (not bare): 3 > 2
  // makes its top. A top coral deep in the wall grows a bare piece that 7 < 8 counts as
  // not bare, and 1 gives it no top.
  const Value edge = Coral(15 * 24, 12 * 24, false, 2);  // on the room's wall, the floor to its left
  run->Random().Irandom(0).Irandom(9).Irandom(9).Irandom(0).Irandom(3);  // left (floor: no draw), right, up, down
  Raise(edge, 1);
  EXPECT_EQ(run->Random().Pending(), 0u);
  const Value top = Coral(20 * 24, 13 * 24, true, 0);
  run->Random().Irandom(1).Irandom(0).Irandom(7).Irandom(1).Irandom(9).Irandom(9).Irandom(9);
  Raise(top, 1);
  EXPECT_EQ(run->Random().Pending(), 0u);
  const std::vector<std::string> all = CoralsAt();
  const auto has = [&](const std::string& c) { return std::find(all.begin(), all.end(), c) != all.end(); };
  EXPECT_TRUE(has(std::to_string(15 * 24) + "," + std::to_string(12 * 24 + 12) + " 2"));
  EXPECT_TRUE(has(std::to_string(15 * 24) + "," + std::to_string(12 * 24 + 12) + " top 2"));
  EXPECT_TRUE(has(std::to_string(20 * 24 + 12) + "," + std::to_string(13 * 24) + " 0"));
  EXPECT_FALSE(has(std::to_string(20 * 24 + 12) + "," + std::to_string(13 * 24) + " top 0"));
}

TEST_F(Corals, ACoralsTileJoinsItsOwnKindAndFloorsInItsColoursRow) {
  struct Case {
    bool top;
    int32_t colour;
    double tile;  // alone in the wall
  } alone[] = {{true, 0, 0}, {true, 2, 32}, {false, 0, 48}, {false, 1, 64}};
  for (const Case& k : alone) {
    const Value c = Coral(20 * 24, 14 * 24, k.top, k.colour);
    Raise(c, 0);
    EXPECT_EQ(Get(c, "tile").Real(), k.tile) << k.top << " " << k.colour;
    CallBuiltin("instance_destroy", {c});
  }
  // A lower coral of colour 1: the same kind above it, colour 2 to its right and a top piece on
  // it join nothing; the room's floor to its left joins.
  const double x = 15 * 24, y = 12 * 24;
  const Value c = Coral(x, y, false, 1);
  Coral(x, y - 12, false, 1);
  Coral(x + 12, y, false, 2);
  Coral(x, y, true, 1);
  Raise(c, 0);
  EXPECT_EQ(Get(c, "tile").Real(), 1 + 2 + 16 * 4) << "up and left";
  Raise(11, 0);  // every coral
  run->Frames(1);
  EXPECT_EQ(run->ConsoleText().find("draw_tile()"), std::string::npos) << "the coral tile set holds every tile drawn";
}

}  // namespace
}  // namespace floor_test
