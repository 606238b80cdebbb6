// obj_door, Create: the tile where two rooms meet. It owns the passage between them, may be
// locked (a lock that opens with a key) or moveable (the switch's drawbridge); its pictures are
// chosen a step later, once the generator has set its orientation and kind.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(init);
KV_VARIABLE(vertical);
KV_VARIABLE(moveable);
KV_VARIABLE(open);
KV_VARIABLE(bridge_sprite);
KV_VARIABLE(bridge_depth);
KV_VARIABLE(anim_speed);
KV_VARIABLE(time);
KV_VARIABLE(opening);
KV_VARIABLE(locked);
KV_VARIABLE(lock_opening);
KV_VARIABLE(lock_opening_speed);
KV_VARIABLE(lock_sprite);
KV_VARIABLE(alarm);
KV_FUNCTION(event_inherited);

KV_OBJECT_EVENT(obj_door, Create, 0) {
  auto& self = ksl.self;
  ksl.Call(f_event_inherited);
  self[v_init] = false;
  self[v_vertical] = false;
  self[v_moveable] = false;
  self[v_open] = true;
  self[v_bridge_sprite] = -1;
  self[v_bridge_depth] = 40;
  self[v_anim_speed] = 4;
  self[v_time] = 0;
  self[v_opening] = false;
  self[v_locked] = false;
  self[v_lock_opening] = false;
  self[v_lock_opening_speed] = 3;
  self[v_lock_sprite] = -1;
  self[v_alarm][0] = 1;
}
