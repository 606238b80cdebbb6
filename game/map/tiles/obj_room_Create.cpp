// obj_room, Create: one node of the floor's room graph, at (column x 24, row x 24). Its scaled
// mask covers its own grid square alone, so a probe one square away meets only the node there.
// The node owns its two lists; its Clean Up frees them.
#include "game/map/tiles/MapTiles.h"

KV_GLOBAL(DIP_map_unlock_all_tiles);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(image_xscale);
KV_VARIABLE(image_yscale);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(hero_xpos);
KV_VARIABLE(hero_ypos);
KV_VARIABLE(in_path);
KV_VARIABLE(neighbours);
KV_VARIABLE(adjacent);
KV_VARIABLE(value);
KV_VARIABLE(visited);
KV_VARIABLE(locked);
KV_VARIABLE(collapsed);
KV_VARIABLE(has_waterfall);
KV_VARIABLE(lit);
KV_VARIABLE(quest);
KV_VARIABLE(bridge_distance);
KV_VARIABLE(whirpool_distance);
KV_VARIABLE(next_room);
KV_FUNCTION(ds_list_create);
KV_FUNCTION(int64);

using namespace map_tiles;

KV_OBJECT_EVENT(obj_room, Create, 0) {
  auto& self = ksl.self;
  self[v_image_xscale] = 1.5;
  self[v_image_yscale] = 1.5;
  self[v_xpos] = self[v_x].Get() / ksl::Value(kCell);
  self[v_ypos] = self[v_y].Get() / ksl::Value(kCell);
  self[v_hero_xpos] = -1;
  self[v_hero_ypos] = -1;
  self[v_in_path] = false;
  self[v_neighbours] = ksl.Call(f_ds_list_create);
  self[v_adjacent] = ksl.Call(f_ds_list_create);
  self[v_value] = ksl.Call(f_int64, kUnreached);
  self[v_visited] = false;
  self[v_locked] = true;
  self[v_collapsed] = false;
  self[v_has_waterfall] = false;
  self[v_lit] = ksl.global[v_DIP_map_unlock_all_tiles].Get().Truth();
  self[v_quest] = false;
  self[v_bridge_distance] = 0;
  self[v_whirpool_distance] = 0;
  self[v_next_room] = -1;
}
