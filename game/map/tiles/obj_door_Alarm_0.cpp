// obj_door, alarm 0: the lock's and the drawbridge's pictures by zone and orientation, and the
// lengths of their animations. A zone without a picture keeps the one the door had.
#include "game/map/tiles/Doors.h"

KV_GLOBAL(g_current_zone);
KV_VARIABLE(vertical);
KV_VARIABLE(moveable);
KV_VARIABLE(open);
KV_VARIABLE(locked);
KV_VARIABLE(lock_sprite);
KV_VARIABLE(lock_opening_speed);
KV_VARIABLE(lock_opening_max);
KV_VARIABLE(bridge_sprite);
KV_VARIABLE(anim_speed);
KV_VARIABLE(max_time);
KV_VARIABLE(time);
KV_FUNCTION(sprite_get_number);

using ksl::Value;
using namespace map_tiles;

KV_OBJECT_EVENT(obj_door, Alarm, 0) {
  auto& self = ksl.self;
  const DoorLook* look = DoorLookOf(ksl.global[v_g_current_zone].Get());
  const bool vertical = self[v_vertical].Get().Truth();
  if (self[v_locked].Get().Truth()) {
    if (look != nullptr) self[v_lock_sprite] = vertical ? look->lockVertical : look->lock;
    self[v_lock_opening_max] =
        ksl.Call(f_sprite_get_number, self[v_lock_sprite].Get()) * self[v_lock_opening_speed].Get() - Value(1);
  }
  if (self[v_moveable].Get().Truth()) {
    if (look != nullptr) self[v_bridge_sprite] = vertical ? look->bridgeVertical : look->bridge;
    const Value maxTime = ksl.Call(f_sprite_get_number, self[v_bridge_sprite].Get()) * self[v_anim_speed].Get() - Value(1);
    self[v_max_time] = maxTime;
    self[v_time] = self[v_open].Get().Truth() ? maxTime : Value(0);
  }
}
