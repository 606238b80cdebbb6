// obj_map_non_solid, Create: a walkable waypoint (floors and doors are kinds of it): the flood's
// distance, the bridge search's back link, and the hover may pick it.
#include "game/map/tiles/MapTiles.h"

KV_VARIABLE(dfs_value);
KV_VARIABLE(dfs_parent);
KV_VARIABLE(can_hover);
KV_FUNCTION(event_inherited);

KV_OBJECT_EVENT(obj_map_non_solid, Create, 0) {
  ksl.Call(f_event_inherited);
  ksl.self[v_dfs_value] = -1;
  ksl.self[v_dfs_parent] = -1;
  ksl.self[v_can_hover] = true;
}
