// The dressing a step after the tile-writing pass: the walls' islands edges, mineral deep floor,
// tall wall, corner pieces and back walls, the floors' corner pieces, and what the pieces and
// back walls draw.
#include <algorithm>

#include "tests/game/map/TileTestSupport.h"

namespace floor_test {
namespace {

using TileDressing = TileRun;

// The bounds are half open: cell 4 takes x from 96 to 119, and a piece at 120 belongs to cell 5.
std::vector<Piece> InCell(const std::vector<Piece>& pieces, int32_t cx, int32_t cy) {
  std::vector<Piece> out;
  for (const Piece& p : pieces) {
    if (p.x >= cx * 24 && p.x < cx * 24 + 24 && p.y >= cy * 24 && p.y < cy * 24 + 24) out.push_back(p);
  }
  return out;
}
// Puts found and wanted pieces in one order, so a comparison does not depend on which piece was
// made first.
std::vector<Piece> Sorted(std::vector<Piece> pieces) {
  std::sort(pieces.begin(), pieces.end(),
            [](const Piece& a, const Piece& b) { return std::tie(a.x, a.y, a.img) < std::tie(b.x, b.y, b.img); });
  return pieces;
}

TEST_F(TileDressing, IslandsWallsPutTheFloorsEdgeTileUnderEachFloorAndNothingElse) {
  EnterZone(1);
  Room({1, 1, 2, 2, 5, 4});  // floors 3..5 x 3..4, the bottom walls under them
  WriteTiles();
  // The tile is changed between the two passes because the dressing reads it a step later: 19 must
  // come out as 19 + 16 = 35 under column 4, while the floors beside it keep the 26 and 28 of the
  // write pass.
  Set(At(kFloor, 4, 4), "tile", 19);
  run->Frames(1);
  // The bottom walls are in row 5, so y is 5 * 24 = 120. The top and side walls get no piece.
  const std::vector<Piece> want = {{72, 120, -1, 26 + 16}, {96, 120, -1, 19 + 16}, {120, 120, -1, 28 + 16}};
  EXPECT_EQ(Sorted(Pieces(kWallCorner)), want) << Pieces(kWallCorner);
  for (CInstance* i : run->Instances(kWallCorner)) EXPECT_EQ(run->Variable(i, "spr").Real(), -1);
}

TEST_F(TileDressing, ATallWallRisesOnlyOverAPlainWallAndOnADrawAbove80) {
  for (const double draw : {81.0, 80.0}) {
    EnterZone(0);
    const Value upper = Tile(kWall, 40, 10);
    Tile(kWall, 40, 11);
    Tile(kFloor, 40, 12);
    WriteTiles();
    // Without the tall wall the plain wall above lets the random detail draw its chance: none.
    run->Random().Irandom(draw);
    if (draw <= 80) run->Random().Irandom(20);
    run->Frames(1);
    // An empty queue proves the number of draws: one when the tall wall rises, two when it does
    // not.
    EXPECT_EQ(run->Random().Pending(), 0u) << draw;
    const bool tall = draw > 80;
    EXPECT_EQ(Cell("g_wall_tilemap", 40, 11), tall ? 113 : 8) << draw;
    // The tall wall takes two cells, 113 on row 11 and 114 on row 10, where it also replaces the
    // tile of the plain wall above.
    EXPECT_EQ(Cell("g_wall_tilemap", 40, 10), tall ? 114 : 112) << draw;
    EXPECT_EQ(Get(upper, "tile").Real(), tall ? 114 : 0) << draw;
    EXPECT_TRUE(Pieces(kWallCorner).empty()) << Pieces(kWallCorner);
  }
}

TEST_F(TileDressing, ACaveWallBesideAFloorOfIndex29TakesItsCornersAndOneBackWall) {
  // The floor at (50, 20) has walls above, right and below (16 + 1 + 4 + 8 = 29).
  struct Case {
    const char* what;
    bool backWallBefore;
    double floorCell;  // the floor tilemap's value at the floor after the pass; -1 as written
    size_t backWalls;
  };
  const Case cases[] = {
      {"a free floor cell", false, -1, 1},
      {"a back wall already there", true, -1, 1},
      {"a raised floor tile", false, 64, 0},
  };
  for (const Case& c : cases) {
    EnterZone(0);
    Tile(kWall, 51, 20);
    const Value floor = Tile(kFloor, 50, 20);
    Tile(kWall, 50, 19);
    Tile(kWall, 50, 21);
    if (c.backWallBefore) Make(kBackWall, 50 * 24, 20 * 24);
    WriteTiles();
    EXPECT_EQ(Get(floor, "index").Real(), 29) << c.what;
    // This has to follow WriteTiles, which writes the same cell. The 64 keeps the back wall away
    // but leaves the corner pieces as they are.
    if (c.floorCell >= 0) CallBuiltin("tilemap_set", {run->Global("g_floor_tilemap"), c.floorCell, 50, 20});
    run->Frames(1);
    // 6a (the floor cell is free): two pieces; 6b: one piece; the wall below: 6f (img 1).
    const std::vector<Piece> want = Sorted({{1224, 492, 1, -1}, {1212, 492, 9, -1}, {1224, 468, 5, -1}, {1212, 504, 1, -1}});
    EXPECT_EQ(Sorted(Pieces(kWallCorner)), want) << c.what << ": " << Pieces(kWallCorner);
    // A back wall already in the cell counts as the one wanted, so the size stays 1 and no second
    // is made.
    EXPECT_EQ(run->Instances(kBackWall).size(), c.backWalls) << c.what;
  }
}

TEST_F(TileDressing, ABackWallDrawsTheFacesOfItsFloorsWalls) {
  // Floor index 23: walls above, left and right; 29: above, right and below; 17: above only.
  struct Case {
    int32_t index;
    std::vector<std::pair<int32_t, int32_t>> frames;  // (sub-image, x offset)
  };
  // The index is 16 plus 1 for a wall above, 2 left, 4 right and 8 below. The right wall brings
  // sub-image 7 at offset 12, the left one sub-image 6 at offset 0, so 23 = 16 + 1 + 2 + 4 draws
  // both and 19 only the left. The result is not sorted, so the right face must be drawn first.
  const Case cases[] = {{23, {{7, 12}, {6, 0}}}, {29, {{7, 12}}}, {19, {{6, 0}}}, {17, {}}};
  EnterZone(0);
  int32_t cx = 10;
  for (const Case& c : cases) {
    const Value floor = Tile(kFloor, cx, 30);
    // The index is set by hand with no walls placed and no tile pass run, so the faces can come
    // only from this number.
    Set(floor, "index", c.index);
    Make(kBackWall, cx * 24, 30 * 24);
    cx += 3;
  }
  run->Frames(1);
  cx = 10;
  for (const Case& c : cases) {
    std::vector<std::pair<int32_t, int32_t>> drawn;
    for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == 744 && d.record.y == 30 * 24 && d.record.x >= cx * 24 && d.record.x < cx * 24 + 24) {
        drawn.push_back({d.record.frame, int32_t(d.record.x) - cx * 24});
      }
    }
    EXPECT_EQ(drawn, c.frames) << c.index;
    cx += 3;
  }
}

TEST_F(TileDressing, ZonesThreeToFiveCornerTheirWallsFromTheNeighboursMasksVariantsAsPlainMasks) {
  struct Case {
    const char* what;
    int32_t t, u, r, d, l;  // -4: no wall there
    std::vector<Piece> want;  // offsets in the wall's cell
  };
  const Case cases[] = {
      {"7b, variant neighbours", 0, 116, 129, -4, -4, {{12, 0, 0, -1}}},
      {"7c, a variant wall", 113, 2, -4, -4, 3, {{0, 0, 1, -1}}},
      {"7d", 1, -4, 9, 8, -4, {{12, 0, 11, -1}, {12, 12, 19, -1}}},
      {"7e", 5, -4, -4, 2, 136, {{0, 0, 10, -1}, {0, 12, 18, -1}}},
      {"7a", 100, -4, -4, -4, -4, {{0, 0, 14, -1}}},
      {"no rule", 0, 0, 0, 0, 0, {}},
  };
  EnterZone(4);
  // Keeps each wall with the tile its case wants, because WriteTiles comes after the placing and
  // the wanted tiles must be set over its results before the dressing step reads them.
  std::vector<std::pair<Value, int32_t>> tiles;
  int32_t cx = 4;
  for (const Case& c : cases) {
    const auto wall = [&](int32_t dx, int32_t dy, int32_t tile) {
      if (tile != -4) tiles.push_back({Tile(kWall, cx + dx, 20 + dy), tile});
    };
    wall(0, 0, c.t);
    wall(0, -1, c.u);
    wall(1, 0, c.r);
    wall(0, 1, c.d);
    wall(-1, 0, c.l);
    // A cross reaches one cell each way, so steps of four leave a free column between crosses and
    // no wall gets a neighbour from another case.
    cx += 4;
  }
  WriteTiles();
  for (const auto& [wall, tile] : tiles) Set(wall, "tile", tile);
  run->Frames(1);
  cx = 4;
  const std::vector<Piece> all = Pieces(kWallCorner);
  for (const Case& c : cases) {
    std::vector<Piece> want;
    for (const Piece& p : c.want) want.push_back({cx * 24 + p.x, 20 * 24 + p.y, p.img, -1});
    // Only the middle wall's cell is compared, since the walls around it may get pieces of their
    // own.
    EXPECT_EQ(Sorted(InCell(all, cx, 20)), Sorted(want)) << c.what << ": " << InCell(all, cx, 20);
    cx += 4;
  }
}

TEST_F(TileDressing, TheMineralZoneLaysDeepFloorUnderItsWallsBesideFloors) {
  EnterZone(3);
  const Value special = Room({1, 1, 2, 2, 5, 4, 25});
  Room({2, 1, 10, 2, 5, 4});
  Dress();
  // Cell (3, 2) is the top wall over the floor at (3, 3), and (11, 2) is the same place in the
  // second room, which has no type 25 and gets 16.
  EXPECT_EQ(Cell("g_deep_floor_tilemap", 3, 2), 64) << "a type-25 room's wall over a floor";
  EXPECT_EQ(Cell("g_deep_floor_tilemap", 11, 2), 16);
  EXPECT_EQ(Cell("g_deep_floor_tilemap", 10, 2), 0) << "a corner wall (tile 0) lays none";
  EXPECT_EQ(Get(special, "xpos").Real(), 1);
}

// With tile 16 a diagonal wall brings a 12-pixel quarter, numbered 0 to 3 from upper left to lower
// right, but a wall on the left cancels the upper left one. Tile 17 keeps only the lower two, and
// 22 none. The caves' pieces come from the tile without any walls and lie 24 pixels down, in the
// next cell.
TEST_F(TileDressing, FloorCornersRoundTheIslandsInnerCornersAndMarkTheCavesBridgeTiles) {
  struct Case {
    const char* what;
    int32_t zone, tile;
    std::vector<std::pair<int32_t, int32_t>> walls;  // around the floor, in cells
    std::vector<Piece> want;                         // offsets from the floor
  };
  const std::vector<std::pair<int32_t, int32_t>> diagonals = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  const Case cases[] = {
      {"16, one diagonal", 1, 16, {{-1, -1}}, {{0, 0, 0, -1}}},
      {"16, one diagonal with its side wall", 1, 16, {{-1, -1}, {-1, 0}}, {}},
      {"16, four diagonals", 1, 16, diagonals, {{0, 0, 0, -1}, {12, 0, 1, -1}, {0, 12, 2, -1}, {12, 12, 3, -1}}},
      {"17: the lower pair alone", 1, 17, diagonals, {{0, 12, 2, -1}, {12, 12, 3, -1}}},
      {"22: none", 2, 22, diagonals, {}},
      {"caves 71", 0, 71, {}, {{0, 24, 11, -1}, {12, 24, 10, -1}}},
      {"caves 70", 0, 70, {}, {{0, 24, 10, -1}, {12, 24, 10, -1}}},
      {"caves 19", 0, 19, {}, {}},
  };
  for (const Case& c : cases) {
    EnterZone(c.zone);
    const Value floor = Tile(kFloor, 30, 30);
    for (const auto& [dx, dy] : c.walls) Tile(kWall, 30 + dx, 30 + dy);
    WriteTiles();
    Set(floor, "tile", c.tile);
    run->Frames(1);
    std::vector<Piece> want;
    for (const Piece& p : c.want) want.push_back({720 + p.x, 720 + p.y, p.img, -1});
    EXPECT_EQ(Sorted(Pieces(kFloorCorner)), Sorted(want)) << c.what << ": " << Pieces(kFloorCorner);
    const double spr = c.zone == 1 ? 285 : c.zone == 2 ? 778 : -1;
    for (CInstance* i : run->Instances(kFloorCorner)) EXPECT_EQ(run->Variable(i, "spr").Real(), spr) << c.what;
  }
}

TEST_F(TileDressing, ACornerPieceDrawsItsShapeAndItsTileAndNothingWithoutEither) {
  EnterZone(0);
  const Value shaped = Make(kWallCorner, 240, 240);
  Set(shaped, "img", 5);
  const Value plain = Make(kFloorCorner, 300, 240);  // the caves' floor corners have no picture
  Set(plain, "img", 10);
  run->Frames(1);
  int32_t shapes = 0, others = 0;
  for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
    if (d.record.sprite == 744 && d.record.frame == 5 && d.record.x == 240 && d.record.y == 240) ++shapes;
    // Counts a draw of whatever sprite at this spot, so a picture used in place of the absent one
    // would be noticed too.
    if (d.record.x == 300 && d.record.y == 240) ++others;
  }
  EXPECT_EQ(shapes, 1);
  EXPECT_EQ(others, 0);
}

}  // namespace
}  // namespace floor_test
