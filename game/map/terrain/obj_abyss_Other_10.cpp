// obj_abyss, user event 0: the abyss's tile. Right under a wall or door it shows the rim, shaped
// by the walls beside it and on the upper diagonals (game/rules/AbyssRim.h); elsewhere the
// deep abyss's tile when one lies on the cell, else the plain abyss.
#include "game/map/terrain/Terrain.h"
#include "game/rules/AbyssRim.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(tile);
KV_FUNCTION(instance_place);

using ksl::Value;
using namespace map_tiles;

KV_OBJECT_EVENT(obj_abyss, Other, 10) {
  auto& self = ksl.self;
  const Value x = self[v_x].Get(), y = self[v_y].Get();
  Value tile = abyss_rim::kPlainTile;
  const Value deep = ksl.Call(f_instance_place, x, y, map_terrain::kObjDeepAbyss);
  if (Found(deep)) tile = FieldOf(deep, v_tile).Get();
  const int32_t rim = AbyssTileByBackWalls(ksl, x, y);
  if (rim != abyss_rim::kPlainTile) tile = rim;
  self[v_tile] = tile;
}
