// The terrain's tile pass: deep floors' tiles and inner corners, deep abysses seeded by the
// abysses and their tiles, the abysses' rims, and the lava block's shape.
#include <set>
#include <tuple>

#include "tests/game/map/AbyssRimCases.h"
#include "tests/game/map/TerrainTestSupport.h"

namespace floor_test {
namespace {

using TerrainTiles = TerrainRun;
using CellSet = std::set<std::pair<int32_t, int32_t>>;

TEST_F(TerrainTiles, ADeepFloorWritesItsNeighboursAndKeepsTheMissingOnes) {
  struct Case {
    const char* what;
    CellSet neighbours;  // offsets of the deep floors around the one at (20, 20)
    double written;
    int32_t tile;
  };
  const Case cases[] = {
      {"alone", {}, 96, 31},
      {"in a 3 x 3 block", {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}, 111, 16},
      {"one above", {{0, -1}}, 97, 30},
      {"left and right", {{-1, 0}, {1, 0}}, 102, 25},
      {"above and below, diagonals only elsewhere", {{0, -1}, {0, 1}, {1, 1}}, 105, 22},
  };
  for (const Case& c : cases) {
    EnterTerrainZone(2);
    const Value deep = Make(kDeepFloor, 20 * 24, 20 * 24);
    for (auto [dx, dy] : c.neighbours) Make(kDeepFloor, (20 + dx) * 24, (20 + dy) * 24);
    Settle();
    Raise(kDeepFloor, 0);
    EXPECT_EQ(Cell("g_deep_floor_tilemap", 20, 20), c.written) << c.what;
    EXPECT_EQ(Get(deep, "tile").Real(), c.tile) << c.what;
  }
}

TEST_F(TerrainTiles, DeepFloorsRoundTheirInnerCornersInTheLavaCryptsAndCorruptedZonesOnly) {
  // A 3 x 3 block of deep floors from (30, 30) with one corner cell left out: only the middle
  // one, surrounded on its four sides, finds that open diagonal beside a deep side.
  struct Shape {
    std::pair<int32_t, int32_t> missing;
    Piece piece;
  };
  const Shape shapes[] = {{{30, 30}, {31 * 24, 31 * 24, 0, -1}}, {{30, 32}, {31 * 24, 31 * 24 + 12, 2, -1}}};
  const double sprites[6] = {-1, -1, 962, -1, 598, 265};  // -1: no piece in the zone
  for (int32_t zone = 0; zone < 6; ++zone) {
    for (const Shape& s : shapes) {
      EnterTerrainZone(zone);
      for (int32_t cx = 30; cx < 33; ++cx) {
        for (int32_t cy = 30; cy < 33; ++cy) {
          if (std::pair{cx, cy} != s.missing) Make(kDeepFloor, cx * 24, cy * 24);
        }
      }
      Settle();
      Raise(kDeepFloor, 0);
      EXPECT_TRUE(Pieces(kDeepFloorCorner).empty()) << "the corners wait a step";
      run->Frames(1);
      const std::vector<Piece> want = sprites[zone] < 0 ? std::vector<Piece>{} : std::vector<Piece>{s.piece};
      EXPECT_EQ(Pieces(kDeepFloorCorner), want) << "zone " << zone << " " << Pieces(kDeepFloorCorner);
      for (const Value& piece : All(kDeepFloorCorner)) EXPECT_EQ(Get(piece, "spr").Real(), sprites[zone]) << zone;
    }
  }
}

TEST_F(TerrainTiles, AnAbyssSeedsADeepAbyssByItsDeepNeighboursChance) {
  EnterTerrainZone(0);
  struct Case {
    int32_t deepNeighbours;
    double draw;  // what irandom(99) answers
    bool deep;
  };
  const Case cases[] = {{0, 19, true},  {0, 20, false}, {1, 59, true},  {1, 60, false}, {2, 29, true},
                        {2, 30, false}, {3, 49, true},  {3, 50, false}, {4, 99, true}};
  const std::pair<int32_t, int32_t> sides[4] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
  for (const Case& c : cases) {
    DestroyAll(kAbyss);
    DestroyAll(kDeepAbyss);
    for (int32_t k = 0; k < c.deepNeighbours; ++k) Make(kDeepAbyss, (20 + sides[k].first) * 24, (20 + sides[k].second) * 24);
    run->Random().Irandom(c.draw);
    Tile(kAbyss, 20, 20);
    EXPECT_EQ(run->Random().Pending(), 0u);
    EXPECT_EQ(Found(At(kDeepAbyss, 20, 20)), c.deep) << c.deepNeighbours << " deep sides, draw " << c.draw;
  }
  // Over a deep abyss an abyss draws nothing and makes no second one.
  DestroyAll(kDeepAbyss);
  Make(kDeepAbyss, 40 * 24, 40 * 24);
  run->Random().Irandom(0);
  Tile(kAbyss, 40, 40);
  EXPECT_EQ(run->Random().Pending(), 1u);
  CallBuiltin("irandom", {99});  // the answer left over
  EXPECT_EQ(All(kDeepAbyss).size(), 1u);
}

TEST_F(TerrainTiles, AnAbyssShowsTheDeepAbyssUnderItOrThePlainTile) {
  EnterTerrainZone(0);
  // A plus of deep abysses around (20, 20), and one alone at (30, 20); abysses on the two and
  // beside them.
  for (auto [cx, cy] : CellSet{{20, 20}, {20, 19}, {19, 20}, {21, 20}, {20, 21}, {30, 20}}) Make(kDeepAbyss, cx * 24, cy * 24);
  const Value middle = Tile(kAbyss, 20, 20), alone = Tile(kAbyss, 30, 20), top = Tile(kAbyss, 20, 19);
  run->Random().Irandom(99);  // the lone abyss stays plain
  const Value plain = Tile(kAbyss, 25, 25);
  Raise(kDeepAbyss, 0);
  Raise(kAbyss, 0);
  EXPECT_EQ(Get(middle, "tile").Real(), 48);
  EXPECT_EQ(Get(alone, "tile").Real(), 63);
  EXPECT_EQ(Get(top, "tile").Real(), 48 + 1 + 2 + 4);
  EXPECT_EQ(Get(plain, "tile").Real(), 64);
}

TEST_F(TerrainTiles, AnAbyssUnderAWallOrADoorShowsTheRimOfTheWallsAroundIt) {
  for (const int32_t above : {kWall, kDoor}) {
    for (const abyss_rim_cases::Case& c : abyss_rim_cases::kCases) {
      EnterTerrainZone(0);
      Make(kDeepAbyss, 20 * 24, 20 * 24);  // the rim wins over a deep abyss
      const Value abyss = Tile(kAbyss, 20, 20);
      Tile(above, 20, 19);
      if (c.left) Tile(kWall, 19, 20);
      if (c.right) Tile(kDoor, 21, 20);
      if (c.upLeft) Tile(kWall, 19, 19);
      if (c.upRight) Tile(kWall, 21, 19);
      Raise(kDeepAbyss, 0);
      Raise(kAbyss, 0);
      EXPECT_EQ(Get(abyss, "tile").Real(), c.tile)
          << (above == kWall ? "wall" : "door") << " above; " << c.left << c.right << c.upLeft << c.upRight;
    }
  }
}

TEST_F(TerrainTiles, AFullLavaBlockOnItsRoomsFloorKeepsEverySideAndCornerTile) {
  EnterTerrainZone(2);
  const Value room = Node(1, 1), other = Node(2, 1);
  Floors(room, 10, 10, 4, 4);
  const Value volcano = Volcano(room, 10, 10, 1);
  for (int32_t i = 0; i < 4; ++i) {
    for (int32_t j = 0; j < 4; ++j) LavaAt(10 + i, 10 + j, volcano);
  }
  // A second block half on walls and another room's floor: those cells go as they are made.
  Floors(room, 20, 10, 2, 4);
  Floors(other, 22, 10, 1, 4);
  for (int32_t j = 0; j < 4; ++j) Tile(kWall, 23, 10 + j, room);
  const Value second = Volcano(room, 20, 10, 1);
  for (int32_t i = 0; i < 4; ++i) {
    for (int32_t j = 0; j < 4; ++j) LavaAt(20 + i, 10 + j, second);
  }
  EXPECT_EQ(All(kLava).size(), 16u + 8u);
  for (const Value& l : All(kLava)) EXPECT_EQ(Get(l, "tile").Real(), -1) << "no tile before the pass";
  Raise(kLava, 0);
  const int32_t want[4][4] = {{3, 2, 2, 10}, {1, 0, 0, 8}, {1, 0, 0, 8}, {5, 4, 4, 12}};  // [i][j]
  auto tiles = Tiles(kLava);
  for (int32_t i = 0; i < 4; ++i) {
    for (int32_t j = 0; j < 4; ++j) EXPECT_EQ((tiles[{10 + i, 10 + j}]), want[i][j]) << i << "," << j;
  }
  // The 2 x 4 left of the second block: its cells miss at most two sides that meet.
  const int32_t rest[2][4] = {{3, 2, 2, 10}, {5, 4, 4, 12}};
  for (int32_t i = 0; i < 2; ++i) {
    for (int32_t j = 0; j < 4; ++j) EXPECT_EQ((tiles[{20 + i, 10 + j}]), rest[i][j]) << 20 + i << "," << 10 + j;
  }
  EXPECT_EQ(tiles.size(), 16u + 8u);
}

TEST_F(TerrainTiles, LavaGoesWhereItIsThinAndTakesTheDiagonalsItMisses) {
  // A 4 x 4 block of lava from (10, 10) made column by column, less the cells named; the cell
  // (11, 11), surrounded on its sides, takes the tile of its open diagonals.
  struct Case {
    CellSet left_out;
    int32_t inner;
  };
  const Case cases[] = {{{{10, 10}}, 16},           {{{12, 10}}, 17}, {{{10, 12}}, 18},
                        {{{12, 12}}, 19},           {{{10, 10}, {12, 12}}, 20},
                        {{{12, 10}, {10, 12}}, 21}};
  for (const Case& c : cases) {
    EnterTerrainZone(2);
    const Value room = Node(1, 1);
    Floors(room, 10, 10, 4, 4);
    const Value volcano = Volcano(room, 10, 10, 1);
    for (int32_t i = 0; i < 4; ++i) {
      for (int32_t j = 0; j < 4; ++j) {
        if (!c.left_out.count({10 + i, 10 + j})) LavaAt(10 + i, 10 + j, volcano);
      }
    }
    Raise(kLava, 0);
    EXPECT_EQ((Tiles(kLava)[{11, 11}]), c.inner) << c.inner;
    if (c.inner != 20) continue;
    // Less (10, 10) and (12, 12): cells missing two opposite sides go, and the cells after them
    // in the pass (the newest cell runs first) no longer count them: (13, 12) misses left and
    // right (6), so (13, 11) then misses right and below (12); (12, 13) misses above and below
    // (9), so (11, 13) misses right and below (12). (13, 13) ran before both went.
    const std::map<std::pair<int32_t, int32_t>, int32_t> want = {
        {{10, 11}, 3}, {{10, 12}, 2}, {{10, 13}, 10}, {{11, 10}, 3}, {{11, 11}, 20}, {{11, 12}, 4},
        {{11, 13}, 12}, {{12, 10}, 1}, {{12, 11}, 8}, {{13, 10}, 5}, {{13, 11}, 12}, {{13, 13}, 12}};
    EXPECT_EQ(Tiles(kLava), want);
  }
}

}  // namespace
}  // namespace floor_test
