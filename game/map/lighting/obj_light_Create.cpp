// obj_light, Create: a room's light starts unlit and at rest; its room sets its full radius and
// itself as the light's room, and lighting the room starts the growth.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(radius);
KV_VARIABLE(init_radius);
KV_VARIABLE(parent_room);
KV_VARIABLE(appear_time);
KV_VARIABLE(appear_speed);
KV_VARIABLE(time);
KV_FUNCTION(irandom);

KV_OBJECT_EVENT(obj_light, Create, 0) {
  auto& self = ksl.self;
  self[v_radius] = 0;
  self[v_init_radius] = 0;
  self[v_parent_room] = -1;
  self[v_appear_time] = 0;
  self[v_appear_speed] = 0.03;
  self[v_time] = ksl.Call(f_irandom, 60);  // each light breathes in its own phase
}
