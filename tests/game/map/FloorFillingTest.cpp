// Filling a floor with map structures: the given cell's spiral from the room's middle and its
// end, the room choice over the shuffled cell list, the claims a structure makes, and the rules
// of the candidate tile (the room's own floor, no overlap, the bunker's wall above).
#include "tests/game/map/TileTestSupport.h"

namespace floor_test {
namespace {

constexpr int32_t kStructure = 54;

// Fixture for calling occupy_cell directly on hand-made rooms, without running a whole build.
// SetUp enters zone 0 and installs an empty cell list and a clear error flag; a test then adds
// rooms, and for room choice also the list's cells, before it calls. Results are read from three
// places: the returned id (-1 when nothing was placed), the claim in g_types, and the global error
// flag.
class FloorFilling : public TileRun {
 protected:
  void SetUp() override {
    TileRun::SetUp();
    if (!run) return;
    EnterZone(0);
    // The same list handle sits in the fixture and in the global, so what a test adds or clears
    // through cells is what room choice reads.
    cells = CallBuiltin("ds_list_create", {});
    run->SetGlobal("g_map_cells", cells);
    run->SetGlobal("g_map_generation_error", false);
  }
  void AddCells(std::initializer_list<int32_t> numbers) {
    // A number holds a cell's two coordinates as decimal digits: 55 is cell (5, 5).
    for (int32_t n : numbers) CallBuiltin("ds_list_add", {cells, n});
  }
  double TypeOf(int32_t x, int32_t y) const { return GridAt("g_types", x, y).Real(); }
  void SetCellOf(int32_t x, int32_t y, double type) const {
    // g_types is indexed by x first, then y; -1 means unclaimed.
    CallBuiltin("array_set", {game_test::ArrayAt(run->Global("g_types"), x), y, type});
  }
  bool Failed() const { return run->Global("g_map_generation_error").Truth(); }
  std::vector<CInstance*> Structures() const {
    std::vector<CInstance*> out;
    for (CInstance* i : run->Instances(kStructure)) {
      // The exact object index is compared, so an instance listed under another object is not
      // counted.
      if (i->object_index == kStructure) out.push_back(i);
    }
    return out;
  }
  Value cells;
};

// A room's walls take its outermost tiles: 7 tiles from tile 10 on leave floors 11 to 15, with the
// middle at 10 + 3 = 13.
TEST_F(FloorFilling, AGivenCellTakesTheRoomsMiddleThenTheSpiralAndClaimsTheCell) {
  const Value room = Room({2, 2, 10, 10, 7, 7});  // floors 11..15 both ways, the middle (13, 13)
  EXPECT_EQ(Call("occupy_cell", {-1, 2, 2}).Real(), -1) << "type -1 places nothing";
  EXPECT_TRUE(Structures().empty());

  const Value first = Call("occupy_cell", {2, 2, 2});
  ASSERT_GE(first.Real(), 0);
  EXPECT_EQ(Get(first, "x").Real(), 13 * 24);
  EXPECT_EQ(Get(first, "y").Real(), 13 * 24);
  EXPECT_EQ(Get(first, "type").Real(), 2);
  EXPECT_EQ(Get(first, "parent_room").Real(), room.Real());
  EXPECT_EQ(TypeOf(2, 2), 2) << "the cell is claimed";

  const Value second = Call("occupy_cell", {5, 2, 2});
  ASSERT_GE(second.Real(), 0) << "a given cell does not look at the claim";
  EXPECT_EQ(Get(second, "x").Real(), 14 * 24) << "the spiral's first step is to the right";
  EXPECT_EQ(Get(second, "y").Real(), 13 * 24);

  // 2 x 2 structures: the middle and the tile right of it overlap the two placed; the spiral goes on.
  const Value third = Call("occupy_cell", {1, 2, 2});
  ASSERT_GE(third.Real(), 0);
  // Scale 1.5 is one tile, so 3 is a footprint of 2 x 2 tiles.
  EXPECT_EQ(Get(third, "image_xscale").Real(), 3);
  EXPECT_EQ(Get(third, "image_yscale").Real(), 3);
  EXPECT_FALSE(Failed());
  for (CInstance* a : Structures()) {
    for (CInstance* b : Structures()) {
      if (a == b) continue;
      // Each covers its footprint: 16-pixel masks at 1.5 times the tiles.
      const auto side = [&](CInstance* i, const char* scale) { return run->Variable(i, scale).Real() * 16; };
      // Touching edges count as apart: the first structure ends at 13 * 24 + 24 = 336, just where
      // the second begins at 14 * 24 = 336.
      const bool apart = a->x + side(a, "image_xscale") <= b->x || b->x + side(b, "image_xscale") <= a->x ||
                         a->y + side(a, "image_yscale") <= b->y || b->y + side(b, "image_yscale") <= a->y;
      EXPECT_TRUE(apart) << "no overlaps";
    }
  }

  Room({5, 5, 30, 30, 10, 10});  // room for a 4 x 4 and two more
  // The three share one cell in turn; as none claims it, the check for -1 holds after each.
  for (int32_t type : {17, 26, 33}) {
    EXPECT_GE(Call("occupy_cell", {type, 5, 5}).Real(), 0) << type;
    EXPECT_EQ(TypeOf(5, 5), -1) << "type " << type << " claims nothing";
  }
  // Starts as true so that the check below also fails if no structure of type 17 is found.
  bool cured = true;
  for (CInstance* s : Structures()) {
    if (run->Variable(s, "type").Real() == 17) cured = run->Variable(s, "cured").Truth();
  }
  EXPECT_FALSE(cured);
}

TEST_F(FloorFilling, TheSpiralEndsAfterItsTilesAndFailsTheBuild) {
  Room({2, 2, 10, 10, 3, 3});  // one floor tile: a 3 x 3 structure never fits
  EXPECT_EQ(Call("occupy_cell", {0, 2, 2}).Real(), -1);
  EXPECT_TRUE(Failed());
  EXPECT_TRUE(Structures().empty()) << "every candidate was taken away again";
  // Cleared so that the next call has to raise the flag itself.
  run->SetGlobal("g_map_generation_error", false);
  EXPECT_EQ(Call("occupy_cell", {2, 6, 6}).Real(), -1) << "a cell without a room";
  EXPECT_TRUE(Failed());
}

TEST_F(FloorFilling, RoomChoiceTakesAnUnclaimedRoomThatFitsInsideItsWalls) {
  Room({1, 1, 0, 0, 7, 7, 5});   // claimed
  Room({3, 3, 10, 10, 4, 7});    // floors 2 x 5: too narrow for 3 x 3
  const Value fits = Room({5, 5, 20, 20, 7, 7});
  AddCells({11, 33, 55, 77});    // (7, 7) has no room
  // The cell list is shuffled, so several rounds give the unsuitable cells a chance to come up
  // first; the one fitting room must win each time.
  for (int32_t round = 0; round < 4; ++round) {
    const Value placed = Call("occupy_cell", {0, -1, -1, false, false, "unused"});
    ASSERT_GE(placed.Real(), 0) << "-1, -1 is room choice whatever follows";
    EXPECT_EQ(Get(placed, "parent_room").Real(), fits.Real());
    EXPECT_EQ(TypeOf(5, 5), 0);
    // The claim and the structure are undone separately. A claim left behind would rule the room
    // out of the next round, and a structure left behind would block it, as two 3 x 3 footprints
    // cannot both fit on 5 x 5 floors.
    SetCellOf(5, 5, -1);
    CallBuiltin("instance_destroy", {placed});
  }
  SetCellOf(5, 5, 4);
  // Unlike a given cell, room choice that finds nothing returns -1 without failing the build.
  EXPECT_EQ(Call("occupy_cell", {0}).Real(), -1) << "every room claimed or too small";
  EXPECT_FALSE(Failed()) << "not a boss floor";
  CallBuiltin("ds_list_clear", {cells});
  EXPECT_EQ(Call("occupy_cell", {2}).Real(), -1) << "an empty cell list: no room";
  EXPECT_FALSE(Failed());
}

TEST_F(FloorFilling, TheFirstQuestsStairsBecomeAnEnemyAndABunkerStandsUnderWall) {
  const Value room = Room({2, 2, 10, 10, 7, 7});
  run->SetGlobal("g_current_quest", 1);
  const Value stairs = Call("occupy_cell", {32, 2, 2});
  ASSERT_GE(stairs.Real(), 0);
  // Type 32 was asked for, but both the structure and its claim come out as 30, so a caller cannot
  // assume it got the type it passed.
  EXPECT_EQ(Get(stairs, "type").Real(), 30);
  EXPECT_EQ(TypeOf(2, 2), 30);
  EXPECT_TRUE(Get(room, "quest").Truth());

  // Moves off quest 1, whose special rule the bunker case must not meet.
  run->SetGlobal("g_current_quest", 3);
  Room({5, 5, 20, 20, 7, 7});
  const Value bunker = Call("occupy_cell", {10, 5, 5});
  ASSERT_GE(bunker.Real(), 0);
  // The middle row is 23, but only row 21 has wall above it (row 20), so the spiral has to climb
  // there.
  EXPECT_EQ(Get(bunker, "y").Real(), 21 * 24) << "the top floor row, under the room's wall";
}

TEST_F(FloorFilling, AHeroSpotTellsItsRoomWhereTheHeroStandsAndPutsTheHeroInTheHerosRoom) {
  const Value room = Room({2, 2, 10, 10, 7, 7});
  const Value other = Room({5, 5, 20, 20, 7, 7});
  run->SetGlobal("g_hero_x", 5);
  run->SetGlobal("g_hero_y", 5);
  run->LogInsteadOf<"place_hero">();  // counted, not carried out
  Mark();
  const Value spot = Call("occupy_cell", {33, 2, 2});
  ASSERT_GE(spot.Real(), 0);
  EXPECT_EQ(Get(room, "hero_xpos").Real(), 13 * 24);
  EXPECT_EQ(Get(room, "hero_ypos").Real(), 13 * 24);
  EXPECT_FALSE(Get(spot, "fishing").Truth());
  EXPECT_TRUE(Logged({"place_hero"}).empty()) << "not the hero's room";
  ASSERT_GE(Call("occupy_cell", {33, 5, 5}).Real(), 0);
  EXPECT_EQ(Logged({"place_hero"}).size(), 1u) << "the hero's own room";
  EXPECT_EQ(Get(other, "hero_xpos").Real(), 23 * 24);
}

TEST_F(FloorFilling, TheBossStepsUpAndLeftAndTheHeroFacesItFromBelow) {
  Room({2, 2, 10, 10, 9, 9});
  const Value boss = Call("occupy_cell", {34, 2, 2});
  ASSERT_GE(boss.Real(), 0);
  // Read before the hero spot is placed, because placing the spot is what moves the boss.
  const double bx = Get(boss, "x").Real(), by = Get(boss, "y").Real();
  const Value spot = Call("occupy_cell", {33, 2, 2});
  ASSERT_GE(spot.Real(), 0);
  EXPECT_EQ(Get(boss, "x").Real(), bx - 48);
  EXPECT_EQ(Get(boss, "y").Real(), by - 48);
  // The offsets count from the boss's new place: against its old one the spot is 48 - 37 = 11
  // pixels to the left and 72 - 48 = 24 below.
  EXPECT_EQ(Get(spot, "x").Real(), bx - 48 + 37);
  EXPECT_EQ(Get(spot, "y").Real(), by - 48 + 72);
  EXPECT_TRUE(Get(spot, "chibi_back").Truth());
}

TEST_F(FloorFilling, IslandAndFishingRoomsPlaceTheirHeroSpotsBesideWhatTheyHold) {
  Room({2, 2, 10, 10, 7, 7});
  const Value island = Call("occupy_cell", {2, 2, 2});
  ASSERT_GE(island.Real(), 0);
  // The placement claimed the cell as 2; it is overwritten with 25 so that the hero spot follows
  // the island rule and may share the structure's tile.
  SetCellOf(2, 2, 25);
  const Value spot = Call("occupy_cell", {33, 2, 2});
  ASSERT_GE(spot.Real(), 0);
  EXPECT_EQ(Get(spot, "x").Real(), Get(island, "x").Real()) << "on the island's own structure";
  EXPECT_EQ(Get(spot, "y").Real(), Get(island, "y").Real());

  Room({5, 5, 20, 20, 7, 7});  // floors 21..25
  const Value fishing = Call("occupy_cell", {18, 5, 5});
  ASSERT_GE(fishing.Real(), 0);
  EXPECT_EQ(TypeOf(5, 5), 18);
  const Value hero = Call("occupy_cell", {33, 5, 5});
  ASSERT_GE(hero.Real(), 0);
  EXPECT_TRUE(Get(hero, "fishing").Truth());
  const double hx = Get(hero, "x").Real() / 24;
  EXPECT_TRUE(hx == 21 || hx == 25) << "a wall beside the hero: " << hx;
  // The room spans tiles 20 to 26, so the fishing spot ends in a wall column, one tile outside the
  // floors 21 to 25.
  EXPECT_EQ(Get(fishing, "x").Real() / 24, hx == 21 ? 20 : 26) << "the fishing spot on the wall's side";
  EXPECT_EQ(Get(fishing, "y").Real(), Get(hero, "y").Real());
}

TEST_F(FloorFilling, AHeroSpotWithNowhereToStandTakesOverAStructureOrFailsTheBuild) {
  const Value room = Room({2, 2, 10, 10, 2, 2, 18});  // walls alone: no candidate ever fits
  // Made by hand, since occupy_cell could not place anything in a room without floor.
  const Value held = Make(kStructure, 10 * 24, 10 * 24);
  Set(held, "parent_room", room);
  Set(held, "type", 5);
  Set(held, "image_xscale", 3);
  const Value spot = Call("occupy_cell", {33, 2, 2});
  EXPECT_EQ(spot.Real(), held.Real()) << "the room's structure becomes its hero spot";
  EXPECT_EQ(Get(held, "type").Real(), 33);
  // The footprint shrinks from two tiles to one along with the change of type.
  EXPECT_EQ(Get(held, "image_xscale").Real(), 1.5);
  EXPECT_FALSE(Failed());

  Room({5, 5, 20, 20, 2, 2, 18});
  // The structure taken over above belongs to the first room, so this room cannot use it.
  EXPECT_EQ(Call("occupy_cell", {33, 5, 5}).Real(), -1) << "nothing to take over";
  EXPECT_TRUE(Failed());
  EXPECT_EQ(Structures().size(), 1u);
}

// With a single floor tile, a refusal by the door rule leaves the spiral no other candidate, so
// each case either places the structure or fails the build.
TEST_F(FloorFilling, IslandZonesKeepStructuresAwayFromDoors) {
  // One floor tile, (11, 11), with a door in the wall left of it.
  const Value room = Room({2, 2, 10, 10, 3, 3});
  const Value door = Door(10, 11, room, -1, true);
  struct Case {
    const char* what;
    int32_t zone, type;
    bool moveable, placed;
  };
  const Case cases[] = {
      {"the caves let a door stand beside", 0, 2, false, true},
      {"the oasis keeps every structure off a door's side", 1, 2, false, false},
      {"the lava zone minds a door that a switch moves", 2, 2, true, false},
      {"the lava zone lets a fixed door stand beside", 2, 2, false, true},
  };
  for (const Case& c : cases) {
    run->SetGlobal("g_current_zone", c.zone);
    // A refused case leaves the flag set, which would spoil the last case, where a structure is
    // expected to stand.
    run->SetGlobal("g_map_generation_error", false);
    Set(door, "moveable", c.moveable);
    SetCellOf(2, 2, -1);
    const Value placed = Call("occupy_cell", {c.type, 2, 2});
    EXPECT_EQ(placed.Real() >= 0, c.placed) << c.what;
    EXPECT_EQ(Failed(), !c.placed) << c.what << ": the spiral ran out";
    // A structure left on the only floor tile would make later cases fail by overlap instead of by
    // the door rule.
    if (placed.Real() >= 0) CallBuiltin("instance_destroy", {placed});
  }
}

}  // namespace
}  // namespace floor_test
