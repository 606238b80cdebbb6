// obj_map_non_solid, user event 1: lays a bridge on this waypoint and, through the chain of back
// links the bridge search left, on every waypoint back to the search's start.
#include "game/map/tiles/MapTiles.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(parent_room);
KV_VARIABLE(dfs_parent);
KV_FUNCTION(event_user);
KV_DECLARE_SCRIPT(instance_create);

using namespace map_tiles;

KV_OBJECT_EVENT(obj_map_non_solid, Other, 11) {
  auto& self = ksl.self;
  const ksl::Value bridge = ksl.Call(ksl_Script_instance_create, self[v_x].Get(), self[v_y].Get(), kObjBridge);
  FieldOf(bridge, v_parent_room) = self[v_parent_room].Get();
  const ksl::Value back = self[v_dfs_parent].Get();
  if (back.Truth()) ksl.With(back, [&] { ksl.Call(f_event_user, 1); });
}
