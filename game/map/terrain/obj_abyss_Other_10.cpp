// obj_abyss, user event 0: the abyss's tile. Right under a wall or door it shows the rim, shaped
// by the walls beside it and on the upper diagonals; elsewhere the deep abyss's tile when one
// lies on the cell, else the plain abyss.
#include "game/map/terrain/Terrain.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(tile);
KV_FUNCTION(instance_place);
KV_DECLARE_SCRIPT(is_back_wall);

using ksl::Value;
using namespace map_tiles;

namespace {

constexpr int32_t kPlainAbyss = 64;

// The rim tile under a back wall; the diagonal is looked at only where the sides leave it open.
int32_t RimTile(ksl::Context& ksl, const Value& x, const Value& y) {
  const auto wall = [&](int32_t dx, int32_t dy) {
    return ksl.Call(ksl_Script_is_back_wall, x + Value(dx), y + Value(dy)).Truth();
  };
  const bool left = wall(-kCell, 0), right = wall(kCell, 0);
  if (left && right) return 71;
  if (left) return wall(kCell, -kCell) ? 75 : 67;
  if (right) return wall(-kCell, -kCell) ? 77 : 69;
  const bool upRight = wall(kCell, -kCell), upLeft = wall(-kCell, -kCell);
  if (upRight) return upLeft ? 65 : 68;
  return upLeft ? 66 : 70;
}

}  // namespace

KV_OBJECT_EVENT(obj_abyss, Other, 10) {
  auto& self = ksl.self;
  const Value x = self[v_x].Get(), y = self[v_y].Get();
  Value tile = kPlainAbyss;
  const Value deep = ksl.Call(f_instance_place, x, y, map_terrain::kObjDeepAbyss);
  if (Found(deep)) tile = FieldOf(deep, v_tile).Get();
  if (ksl.Call(ksl_Script_is_back_wall, x, y - Value(kCell)).Truth()) tile = RimTile(ksl, x, y);
  self[v_tile] = tile;
}
