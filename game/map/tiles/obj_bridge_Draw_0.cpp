// obj_bridge, Draw: the bridge's picture out of its zone's strip (crystal bridges their own),
// the sub-image by how far it has fallen; a bridge on a door's cell is in the floor tilemap.
#include "game/map/tiles/MapTiles.h"

KV_GLOBAL(g_current_zone);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(tile);
KV_VARIABLE(fall);
KV_VARIABLE(max_fall_time);
KV_VARIABLE(crystal);
KV_FUNCTION(place_meeting);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(draw_sprite_part);
KV_FUNCTION(floor);

using ksl::Value;
using namespace map_tiles;

KV_OBJECT_EVENT(obj_bridge, Draw, 0) {
  auto& self = ksl.self;
  const Value x = self[v_x].Get(), y = self[v_y].Get();
  if (ksl.Call(f_place_meeting, x, y, kObjDoor).Truth()) return;
  const Value zone = ksl.global[v_g_current_zone].Get();
  const char* name = self[v_crystal].Get().Truth() ? "spr_bridge_crystal"
                     : zone == Value(4)            ? "spr_bridge_crypts"
                     : zone == Value(5)            ? "spr_bridge_corrupted"
                                                   : "spr_bridge";
  const Value fall = self[v_fall].Get();
  ksl.Call(f_draw_sprite_part, ksl.Call(f_asset_get_index, name), ksl.Call(f_floor, fall / Value(3)),
           self[v_tile].Get() * Value(kCell), 0, kCell, kCell, x, y);
  if (fall.Truth() && fall < self[v_max_fall_time].Get()) self[v_fall] = fall + Value(1);
}
