// obj_lava, Create: a cell of the block its volcano lays; lava stays only on a floor of the
// volcano's own room. It animates by its volcano's stage and erupts when `trigger_time` is set.
#include "game/map/terrain/Terrain.h"

KV_GLOBAL(g_ct_argument);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(tile);
KV_VARIABLE(time);
KV_VARIABLE(source);
KV_VARIABLE(anim_speed);
KV_VARIABLE(trigger_time);
KV_VARIABLE(max_trigger_time);
KV_VARIABLE(parent_room);
KV_FUNCTION(instance_place);
KV_FUNCTION(instance_destroy);

using ksl::Value;
using namespace map_tiles;

KV_OBJECT_EVENT(obj_lava, Create, 0) {
  auto& self = ksl.self;
  constexpr int32_t kAnimSpeed = 6, kEruptionFrames = 9;
  self[v_tile] = -1;
  self[v_time] = 0;
  self[v_source] = ksl.global[v_g_ct_argument][0].Get();
  self[v_anim_speed] = kAnimSpeed;
  self[v_trigger_time] = 0;
  self[v_max_trigger_time] = kEruptionFrames * kAnimSpeed;
  const Value source = self[v_source].Get();
  const Value room = Found(source) ? FieldOf(source, v_parent_room).Get() : Value(-1);
  const Value floor = ksl.Call(f_instance_place, self[v_x].Get(), self[v_y].Get(), kObjFloor);
  if (!Found(floor) || FieldOf(floor, v_parent_room).Get() != room) {
    ksl.Call(f_instance_destroy);
  }
}
