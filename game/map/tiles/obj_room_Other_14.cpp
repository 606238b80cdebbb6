// obj_room, user event 4: the room's reachability check. A breadth-first flood over the
// waypoints from the room's first door gives each tile its step count (1 at the door); a floor
// tile of the room the flood never reached fails the floor, which the map controller then builds
// anew. Steps go left, right, up and down only.
#include "game/map/tiles/MapTiles.h"

KV_GLOBAL(g_taken_positions);
KV_GLOBAL(g_map_generation_error);
KV_VARIABLE(id);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(parent_room);
KV_VARIABLE(second_parent_room);
KV_VARIABLE(dfs_value);
KV_FUNCTION(int64);
KV_FUNCTION(instance_place);
KV_FUNCTION(ds_list_clear);
KV_FUNCTION(ds_list_add);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_DECLARE_SCRIPT(trace);

using ksl::Value;
using namespace map_tiles;

namespace {

// The first door (in instance order) that joins the room; noone when it has none.
Value FirstDoor(ksl::Context& ksl, const Value& room) {
  Value door = kNoone;
  ksl.With(kObjDoor, [&] {
    if (Found(door)) return;
    if (ksl.self[v_parent_room].Get() == room || ksl.self[v_second_parent_room].Get() == room) door = ksl.self[v_id].Get();
  });
  return door;
}

// Walks the queue by index; entries appended on the way are walked too.
void Flood(ksl::Context& ksl, const Value& queue) {
  for (int32_t i = 0; i < ksl.Call(f_ds_list_size, queue).Int(); ++i) {
    ksl.With(ksl.Call(f_ds_list_find_value, queue, i), [&] {
      const Value x = ksl.self[v_x].Get(), y = ksl.self[v_y].Get();
      const Value value = ksl.self[v_dfs_value].Get();
      for (const Step& d : kDirections) {
        const Value next = ksl.Call(f_instance_place, x + Value(d.dx * kCell), y + Value(d.dy * kCell), kObjMapNonSolid);
        if (!Found(next) || !(FieldOf(next, v_dfs_value).Get() > value)) continue;
        FieldOf(next, v_dfs_value) = value + Value(1);
        ksl.Call(f_ds_list_add, queue, next);
      }
    });
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_room, Other, 14) {
  const Value room = ksl.self[v_id].Get();
  const Value unreached = ksl.Call(f_int64, kUnreached);
  ksl.With(kObjFloor, [&] {
    if (ksl.self[v_parent_room].Get() == room) ksl.self[v_dfs_value] = unreached;
  });
  const Value queue = ksl.global[v_g_taken_positions].Get();
  ksl.Call(f_ds_list_clear, queue);
  const Value door = FirstDoor(ksl, room);
  if (Found(door)) {
    FieldOf(door, v_dfs_value) = 1;
    ksl.Call(f_ds_list_add, queue, door);
  }
  Flood(ksl, queue);
  bool failed = false;
  ksl.With(kObjFloor, [&] {
    if (failed || ksl.self[v_parent_room].Get() != room || ksl.self[v_dfs_value].Get() != unreached) return;
    failed = true;
  });
  if (!failed) return;
  ksl.global[v_g_map_generation_error] = true;
  ksl.Call(ksl_Script_trace, "no path in room", ksl.self[v_xpos].Get(), ksl.self[v_ypos].Get());
}
