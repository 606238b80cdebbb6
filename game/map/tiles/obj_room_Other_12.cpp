// obj_room, user event 2: links the node to the rooms beside it on the grid (all of them in
// `adjacent`, those the hero can pass to in `neighbours`) and lights the room with one light at
// the middle of its tile rectangle.
#include <algorithm>

#include "game/map/tiles/MapTiles.h"

KV_VARIABLE(id);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(tile_x);
KV_VARIABLE(tile_y);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(adjacent);
KV_VARIABLE(neighbours);
KV_VARIABLE(init_radius);
KV_VARIABLE(parent_room);
KV_FUNCTION(instance_place);
KV_FUNCTION(ds_list_add);
KV_DECLARE_SCRIPT(check_connection);
KV_DECLARE_SCRIPT(instance_create);

using ksl::Value;
using namespace map_tiles;

KV_OBJECT_EVENT(obj_room, Other, 12) {
  auto& self = ksl.self;
  const Value x = self[v_x].Get(), y = self[v_y].Get();
  const Value column = self[v_xpos].Get(), row = self[v_ypos].Get();
  for (const Step& d : kDirections) {
    const Value next = ksl.Call(f_instance_place, x + Value(d.dx * kCell), y + Value(d.dy * kCell), kObjRoom);
    if (!Found(next)) continue;
    ksl.Call(f_ds_list_add, self[v_adjacent].Get(), next);
    if (ksl.Call(ksl_Script_check_connection, column, row, column + Value(d.dx), row + Value(d.dy)).Truth()) {
      ksl.Call(f_ds_list_add, self[v_neighbours].Get(), next);
    }
  }
  const int32_t width = self[v_width].Get().Int(), height = self[v_height].Get().Int();
  const Value lightX = (self[v_tile_x].Get() + Value(width / 2)) * Value(kCell);
  const Value lightY = (self[v_tile_y].Get() + Value(height / 2)) * Value(kCell);
  const Value light = ksl.Call(ksl_Script_instance_create, lightX, lightY, kObjLight);
  FieldOf(light, v_init_radius) = Value((std::max(width, height) + 2) * kCell) / Value(2);
  FieldOf(light, v_parent_room) = self[v_id].Get();
}
