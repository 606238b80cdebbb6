// The rim an abyss cell shows right under a back wall (a wall or a door): its shape from the
// back walls beside it and on its upper diagonals, and the tile of the map's tile sets that
// draws each shape. The map's tile events pick the tile by it and the tile generator paints each
// tile's shape by it, so the two cannot drift apart. Kept free of the game: the data tools
// include it too.
#pragma once
#include <cstdint>

namespace abyss_rim {

// The back walls round the cell (the one above it is there, or there is no rim).
struct Walls {
  bool left, right, upLeft, upRight;
};

// A rim's shape: the top rim always, a side rim under a wall beside the cell, and where the top
// rim runs on to the cell's edge (a wall beside it or diagonally above on that side).
constexpr int32_t kTop = 1, kLeftSide = 2, kRightSide = 4, kToLeftEdge = 16, kToRightEdge = 32;

constexpr int32_t ShapeOf(const Walls& w) {
  return kTop | (w.left ? kLeftSide : 0) | (w.right ? kRightSide : 0) | (w.left || w.upLeft ? kToLeftEdge : 0) |
         (w.right || w.upRight ? kToRightEdge : 0);
}

// The abyss tiles: the plain one, then the rims' tiles in its row.
constexpr int32_t kPlainTile = 64;
struct RimTile {
  int32_t shape, tile;
};
constexpr RimTile kRimTiles[] = {
    {kTop | kToLeftEdge | kToRightEdge, 65},
    {kTop | kToLeftEdge, 66},
    {kTop | kLeftSide | kToLeftEdge, 67},
    {kTop | kToRightEdge, 68},
    {kTop | kRightSide | kToRightEdge, 69},
    {kTop, 70},
    {kTop | kLeftSide | kRightSide | kToLeftEdge | kToRightEdge, 71},
    {kTop | kLeftSide | kToLeftEdge | kToRightEdge, 75},
    {kTop | kRightSide | kToLeftEdge | kToRightEdge, 77},
};

// The tile of the cell under a back wall.
constexpr int32_t TileOf(const Walls& w) {
  const int32_t shape = ShapeOf(w);
  for (const RimTile& r : kRimTiles) {
    if (r.shape == shape) return r.tile;
  }
  return kPlainTile;  // never: every shape ShapeOf makes has its tile (below)
}

constexpr bool EveryShapeHasItsTile() {
  for (int32_t m = 0; m < 16; ++m) {
    if (TileOf({(m & 1) != 0, (m & 2) != 0, (m & 4) != 0, (m & 8) != 0}) == kPlainTile) return false;
  }
  return true;
}
static_assert(EveryShapeHasItsTile());

// The rim shape a tile of the abyss row draws; 0 for the plain tile and the row's unused ones.
constexpr int32_t ShapeOfTile(int32_t tile) {
  for (const RimTile& r : kRimTiles) {
    if (r.tile == tile) return r.shape;
  }
  return 0;
}

// The tile of a cell by the back walls round it, `wall(dx, dy)` probing the cell dx, dy cells
// away: the plain abyss with no back wall above, else its rim.
template <class Probe>
int32_t TileByBackWalls(Probe&& wall) {
  if (!wall(0, -1)) return kPlainTile;
  return TileOf({wall(-1, 0), wall(1, 0), wall(-1, -1), wall(1, -1)});
}

}  // namespace abyss_rim
