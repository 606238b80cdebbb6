// What each tile of each tile set stands for, read from the map code that writes and draws the
// tiles: walls and floors carry a four-bit mask of their neighbours (1 above, 2 left, 4 right,
// 8 below), doors, bridges, abysses, webs, deep floors and the minimap's symbols their own ranges.
// The painter (KvdgenPaintTiles.cpp) draws every index from this table.
#pragma once
#include <cstdint>
#include <string>

namespace kvdgen {

// How a set is drawn: a dungeon zone's walls around floors, an islands zone's islands in a sea
// (its walls, drawn behind the floors, are the sea), the oasis corals, the overview's minimap.
enum class TileStyle { Dungeon, Islands, Corals, Minimap };

// The zone whose colours a set takes.
enum class TileZone { Caves, Oasis, Lava, Mineral, Crypts, Corrupted, None };

struct TileSetKind {
  TileStyle style;
  TileZone zone;
};

// By the set's name; false for a name this table does not know.
bool TileSetKindOf(const std::string& name, TileSetKind* kind);

enum class Tile {
  Empty,        // drawn by no code: transparent
  Wall,         // mask: the walkable neighbours; variant 0 plain, 1 and 2 the zone's other stones
  TallWall,     // the caves' tall wall: variant 0 its lower half, 1 its upper half
  Sea,          // an islands wall: the sea round the islands; mask: the walkable neighbours
  Floor,        // mask: the wall neighbours
  FloorShade,   // a dungeon floor's shading along its walls (mask), over the plain floor below it
  WaterFloor,   // a fishing or whirlpool room's floor turned to water; mask: the wall neighbours
  Cliff,        // an island's face on the sea cell below it; mask: the island floor's walls;
                // variant 1 under a water floor
  Door,         // variant 0: rooms side by side (walls above and below), 1: rooms one above the other
  DoorBridge,   // a bridge on a door: variant 0 across (left-right), 1 along (up-down); mask 1: it
                // goes on past the cell (right, or down)
  DeepAbyss,    // mask: the missing deep-abyss neighbours
  Abyss,        // mask: the rim's shape under the back walls (abyss_rim's kTop, kLeftSide,
                // kRightSide, kToLeftEdge, kToRightEdge); 0 for the plain abyss
  Web,          // mask: the web neighbours
  DeepFloor,    // mask: the deep-floor neighbours present
  Walkway,      // the mineral island's path over the abyss: variant 0 across, 1 along, 2 its end
  Coral,        // mask: the joined neighbours; variant: colour 0-2, +3 for a lower piece
  MiniRoom,     // variant 0 visited, 1 not yet
  MiniPassage,  // mask: the side (1 up, 2 left, 4 right, 8 down); variant 0 visited, 1 not yet
  MiniSymbol,   // variant: MiniSymbol below
  MiniHero,     // the frame round the hero's room
};

enum MiniSymbol : int32_t { kMiniEnemy, kMiniShop, kMiniChest, kMiniChallenge, kMiniStart, kMiniStairs };

struct TileMeaning {
  Tile tile = Tile::Empty;
  int32_t mask = 0;
  int32_t variant = 0;
};

TileMeaning MeaningOf(const TileSetKind& kind, int32_t index);

}  // namespace kvdgen
