// obj_web, Create: one cell of the web over a web structure (handed over as the creation's first
// argument), in its structure's room; no web lies on a door.
#include "game/map/tiles/MapTiles.h"

KV_GLOBAL(g_ct_argument);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(tile);
KV_VARIABLE(parent_obj);
KV_VARIABLE(parent_room);
KV_FUNCTION(place_meeting);
KV_FUNCTION(instance_destroy);

using namespace map_tiles;

KV_OBJECT_EVENT(obj_web, Create, 0) {
  auto& self = ksl.self;
  self[v_tile] = -1;
  const ksl::Value structure = ksl.global[v_g_ct_argument][0].Get();
  self[v_parent_obj] = structure;
  self[v_parent_room] = Found(structure) ? FieldOf(structure, v_parent_room).Get() : ksl::Value(-1);
  if (ksl.Call(f_place_meeting, self[v_x].Get(), self[v_y].Get(), kObjDoor).Truth()) ksl.Call(f_instance_destroy);
}
