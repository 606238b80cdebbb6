// find_current_room([type], [x, y]): the map structure standing in a grid cell (the hero's, or
// the cell given as arguments 1 and 2): the first of the given type in instance order, or the
// first of any type without an argument; -1 when the cell holds none.
#include "game/map/tiles/MapTiles.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_VARIABLE(id);
KV_VARIABLE(type);
KV_VARIABLE(parent_room);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);

namespace {

using namespace assets;

// The runtime's tolerance for comparing positions.
bool Near(const ksl::Value& a, const ksl::Value& b) {
  const double d = a.Real() - b.Real();
  return a.IsNumber() && b.IsNumber() && d < 0.00001 && d > -0.00001;
}

}  // namespace

KV_SCRIPT(find_current_room) {
  using ksl::Value;
  const bool cellGiven = args.Count() > 2;
  const Value cx = cellGiven ? args[1] : ksl.global[v_g_hero_x].Get();
  const Value cy = cellGiven ? args[2] : ksl.global[v_g_hero_y].Get();
  const bool anyType = args.Count() == 0;
  Value found = -1;
  ksl.With(kObjMapInteractable, [&] {
    if (found != Value(-1)) return;
    const Value room = ksl.self[v_parent_room].Get();
    if (!map_tiles::Found(room)) return;
    if (!Near(map_tiles::FieldOf(room, v_xpos).Get(), cx) || !Near(map_tiles::FieldOf(room, v_ypos).Get(), cy)) return;
    if (anyType || ksl.self[v_type].Get() == args[0]) found = ksl.self[v_id].Get();
  });
  return found;
}
