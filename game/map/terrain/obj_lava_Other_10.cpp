// obj_lava, user event 0: the cell's column of the lava sheet from its missing lava neighbours.
// A cell missing two opposite sides or three or more goes (the later cells then see it gone); a
// cell surrounded takes the column of its open diagonals.
#include "game/map/terrain/Terrain.h"

KV_VARIABLE(tile);
KV_FUNCTION(instance_destroy);

using namespace map_terrain;
using map_tiles::kCell;

KV_OBJECT_EVENT(obj_lava, Other, 10) {
  const int32_t missing = kAllSides & ~PresentSides(ksl, kObjLava);
  ksl.self[v_tile] = missing;
  if (missing == 6 || missing == 7 || missing == 9 || missing == 11 || missing > 12) {
    ksl.Call(f_instance_destroy);
    return;
  }
  if (missing != 0) return;
  const auto open = [&](int32_t dx, int32_t dy) { return !MeetsAt(ksl, dx * kCell, dy * kCell, kObjLava); };
  const bool upLeft = open(-1, -1), upRight = open(1, -1), downLeft = open(-1, 1), downRight = open(1, 1);
  int32_t tile = 0;
  if (upLeft) tile = 16;
  if (upRight) tile = 17;
  if (downLeft) tile = 18;
  if (downRight) tile = 19;
  if (upLeft && downRight) tile = 20;
  if (upRight && downLeft) tile = 21;
  ksl.self[v_tile] = tile;
}
