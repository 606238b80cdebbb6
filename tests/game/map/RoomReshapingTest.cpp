// The structures that reshape their room: the bridge crossing's bridges from door to door, the
// island out in the abyss with its crystal bridge, the whirlpool's deep water, and the river's
// way from its source wall to its mouth.
#include <array>
#include <cmath>

#include "tests/game/map/StructureTestSupport.h"

namespace floor_test {
namespace {

class RoomReshaping : public StructureRun {
 protected:
  // The instances of the object standing on tile (tx, ty).
  int32_t CountAt(int32_t object, int32_t tx, int32_t ty) const {
    int32_t n = 0;
    for (const Value& v : All(object)) n += X(v) == tx * 24 && Y(v) == ty * 24 ? 1 : 0;
    return n;
  }
  // The river's tiles in the order laid: (tile x, tile y, tile code).
  std::vector<std::array<int32_t, 3>> River() const {
    std::vector<std::array<int32_t, 3>> out;
    for (const Value& w : All(kWater)) {
      const int32_t segment = Get(w, "segment").Int();
      if (int32_t(out.size()) < segment) out.resize(segment);
      out[segment - 1] = {int32_t(X(w)) / 24, int32_t(Y(w)) / 24, Get(w, "tile").Int()};
    }
    return out;
  }
};

TEST_F(RoomReshaping, ABridgeCrossingBridgesItsRoomFromTheFirstDoorToTheLast) {
  const Value room = Room({2, 2, 10, 10, 7, 5});  // floors 11..15 x 11..13
  const Value west = Door(10, 12, room, -1, false);
  const Value s = Call("occupy_cell", {8, 2, 2});
  ASSERT_GE(s.Real(), 0);
  EXPECT_EQ(X(s), X(west)) << "the structure stands on the first door";
  EXPECT_EQ(Y(s), Y(west));
  EXPECT_TRUE(All(kBridge).empty()) << "one door: no way to bridge";
  EXPECT_EQ(TypeOf(2, 2), 8);

  DestroyAll(kStructure);
  Door(16, 12, room, -1, false);
  ASSERT_GE(Call("occupy_cell", {8, 2, 2}).Real(), 0);
  EXPECT_EQ(All(kBridge).size(), 7u) << "both doors and the five floors between";
  for (int32_t tx = 10; tx <= 16; ++tx) EXPECT_EQ(CountAt(kBridge, tx, 12), 1) << tx;
}

TEST_F(RoomReshaping, AnIslandStandsOutFromItsDoorOverAbyssWithACrystalBridge) {
  constexpr int32_t kAbyss = 27;
  bool sawThree = false;
  for (uint32_t seed = 1; seed < 20 && !sawThree; ++seed) {
    EnterZone(0);
    run->Random().RandomizeSeed(seed);
    const Value room = Room({2, 2, 10, 10, 9, 7});  // floors 11..17 x 11..15
    const Value door = Door(10, 13, room, -1, false);
    const Value s = Call("occupy_cell", {25, 2, 2});
    ASSERT_GE(s.Real(), 0);
    EXPECT_TRUE(All(kFloor).empty()) << "every floor became abyss";
    EXPECT_EQ(All(kAbyss).size(), 35u);
    EXPECT_EQ(Get(door, "tile").Real(), 80) << "a door in the left wall";
    EXPECT_EQ(Y(s), Y(door));
    const int32_t len = int32_t(X(s) - X(door)) / 24;
    EXPECT_GE(len, 3);
    EXPECT_LE(len, 5);
    const auto bridges = All(kBridge);
    ASSERT_EQ(int32_t(bridges.size()), len - 1);
    for (int32_t i = 0; i < len - 1; ++i) {
      EXPECT_EQ(X(bridges[i]), X(door) + 24 * (i + 1));
      EXPECT_TRUE(Get(bridges[i], "crystal").Truth());
      EXPECT_LE(Get(bridges[i], "tile").Real(), 2) << "a bridge across";
    }
    EXPECT_EQ(Get(s, "depth").Real(), 200);
    EXPECT_EQ(Get(s, "mask_index").Real(), 25);
    EXPECT_FALSE(Failed());
    sawThree = len == 3;
  }
  EXPECT_TRUE(sawThree) << "an island 72 pixels from its door";
}

TEST_F(RoomReshaping, AnIslandOverWallsBesideAnotherRoomsFloorFailsTheBuild) {
  const Value room = Room({2, 2, 10, 10, 3, 3});  // one floor, (11, 11)
  Door(10, 11, room, -1, false);
  Room({3, 2, 13, 10, 7, 3});  // its neighbour to the right, floors 14..18 on row 11
  ASSERT_GE(Call("occupy_cell", {25, 2, 2}).Real(), 0);
  EXPECT_TRUE(Failed()) << "the island opened the rooms to each other";
}

TEST_F(RoomReshaping, AWhirlpoolTurnsItsRoomToDeepWaterButBesideItsDoors) {
  const Value room = Room({2, 2, 10, 10, 7, 7});  // floors 11..15
  Door(10, 13, room, -1, false);
  const Value s = Call("occupy_cell", {20, 2, 2});
  ASSERT_GE(s.Real(), 0);
  EXPECT_EQ(Get(s, "whirlpool").Real(), 0);
  const auto floors = All(kFloor);
  ASSERT_EQ(floors.size(), 1u) << "the floor beside the door stays";
  EXPECT_EQ(X(floors[0]), 11 * 24);
  EXPECT_EQ(Y(floors[0]), 13 * 24);
  EXPECT_EQ(All(kDeepFloor).size(), 24u);
  EXPECT_EQ(CountAt(kWall, 13, 13), 1) << "a wall under the deep floor";
  for (const Value& w : All(kWall)) {
    if (CountAt(kDeepFloor, int32_t(X(w)) / 24, int32_t(Y(w)) / 24) == 1) { EXPECT_TRUE(Get(w, "can_hover").Truth()); }
  }
}

TEST_F(RoomReshaping, HeroSpotsStandOnTheWhirlpoolsDeepWaterAndBesideTheVolcanosLava) {
  const Value room = Room({2, 2, 10, 10, 7, 7});
  Door(10, 13, room, -1, false);
  ASSERT_GE(Call("occupy_cell", {20, 2, 2}).Real(), 0);
  const Value spot = Call("occupy_cell", {33, 2, 2});
  ASSERT_GE(spot.Real(), 0);
  const int32_t tx = int32_t(X(spot)) / 24, ty = int32_t(Y(spot)) / 24;
  EXPECT_EQ(CountAt(kFloor, tx, ty), 0) << "off the floor";
  EXPECT_EQ(CountAt(kFloor, tx, ty - 1), 0) << "no floor tile directly above";
  EXPECT_EQ(CountAt(kDeepFloor, tx, ty), 1) << "on the deep water";

  constexpr int32_t kLava = 25;
  Room({5, 5, 30, 30, 9, 9});  // floors 31..37
  const Value volcano = Call("occupy_cell", {23, 5, 5});
  ASSERT_GE(volcano.Real(), 0);
  const Value hero = Call("occupy_cell", {33, 5, 5});
  ASSERT_GE(hero.Real(), 0);
  const Value r = Get(hero, "parent_room");
  // Half a tile from where it told the room, towards the lava.
  EXPECT_EQ(std::abs(X(hero) - Get(r, "hero_xpos").Real()), 12);
  EXPECT_EQ(std::abs(Y(hero) - Get(r, "hero_ypos").Real()), 12);
  bool onLava = false;
  for (const Value& l : All(kLava)) {
    onLava = onLava || (X(l) == Get(r, "hero_xpos").Real() && Y(l) == Get(r, "hero_ypos").Real());
  }
  EXPECT_TRUE(onLava) << "its tile is a lava tile";
}

TEST_F(RoomReshaping, ARiverRunsIntoTheRoomAndEndsOnTheFirstWallFromItsFourthStep) {
  const Value room = Room({2, 2, 10, 10, 7, 7});  // floors 11..15
  Call("make_river", {10, 13, 1, room});
  // Right off the source (nothing left of it, walls above and below), up on the tie with right,
  // up past the wall on the left at segment 3, onto it at segment 4: the mouth, code 0.
  const std::vector<std::array<int32_t, 3>> expected = {
      {10, 13, 84}, {11, 13, 83}, {11, 12, 89}, {11, 11, 90}, {10, 11, 0}};
  EXPECT_EQ(River(), expected);
  for (const Value& w : All(kWater)) EXPECT_EQ(Get(w, "parent_room").Real(), room.Real());
}

TEST_F(RoomReshaping, ARiversEarliestMouthIsItsThirdTile) {
  const Value room = Room({2, 2, 10, 10, 3, 3});  // one floor, (11, 11)
  Call("make_river", {10, 10, 1, room});  // from the corner: down the wall, right onto the floor
  const std::vector<std::array<int32_t, 3>> expected = {{10, 10, 88}, {10, 11, 85}, {11, 11, 83}, {11, 10, 0}};
  EXPECT_EQ(River(), expected) << "a wall at segment 2 is no mouth";
}

TEST_F(RoomReshaping, OnlyTheIslandZonesLetARiverOntoAnotherRoomsTiles) {
  for (int32_t zone : {0, 1, 3}) {
    EnterZone(zone);
    const Value left = Room({2, 2, 10, 10, 3, 3});  // its right wall, column 12, shared
    Room({3, 2, 12, 10, 4, 3});                     // floors 13..14 on row 11
    const Value pool = Tile(kWater, 11, 11, left);  // the source's own floor is taken
    Set(pool, "segment", 99);
    Call("make_river", {12, 11, 1, left});
    const auto river = River();
    ASSERT_GE(river.size(), 2u) << zone;
    const bool islands = zone == 1 || zone == 2;
    EXPECT_EQ(river[1][0], islands ? 13 : 12) << "zone " << zone;
    EXPECT_EQ(river[1][1], islands ? 11 : 10) << "zone " << zone << ": else up the source's wall";
  }
}

TEST_F(RoomReshaping, ARiverThatMeetsNoWallEndsAtTheMapsTileCount) {
  const Value room = Make(kRoom, 48, 48);
  for (int32_t tx = 10; tx < 15; ++tx) Tile(kFloor, tx, 10, room);  // floor and nothing round it
  const int32_t tiles = CallBuiltin("instance_number", {kMapObject}).Int();
  Call("make_river", {10, 10, 1, room});
  const auto river = River();
  ASSERT_EQ(int32_t(river.size()), tiles + 1);
  EXPECT_EQ(river.back()[2], 0) << "its last tile the mouth";
}

TEST_F(RoomReshaping, ARiverSourceStandsOnADoorFreeWallOfItsRoomOrNowhere) {
  const Value room = Room({2, 2, 10, 10, 7, 7});
  Door(10, 13, room, -1, false);
  const Value s = Call("occupy_cell", {7, 2, 2});
  ASSERT_GE(s.Real(), 0);
  EXPECT_EQ(TypeOf(2, 2), 7);
  const auto river = River();
  ASSERT_FALSE(river.empty());
  EXPECT_EQ(river[0][0] * 24, X(s)) << "the river starts under the structure";
  EXPECT_EQ(river[0][1] * 24, Y(s));
  EXPECT_NE(CountAt(kDoor, river[0][0], river[0][1]), 1);

  const Value bare = Make(kRoom, 5 * 24, 5 * 24);  // a room record with no tiles at all
  Set(bare, "tile_x", 30);
  Set(bare, "tile_y", 30);
  Set(bare, "width", 7);
  Set(bare, "height", 7);
  EXPECT_EQ(Call("occupy_cell", {7, 5, 5}).Real(), -1) << "no wall for a source";
  EXPECT_EQ(TypeOf(5, 5), -1);
  EXPECT_EQ(All(kStructure).size(), 1u);
}

}  // namespace
}  // namespace floor_test
