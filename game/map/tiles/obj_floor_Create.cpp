// obj_floor, Create: a walkable cell of a room. `last` and `vertical` start false: the
// special rooms' floor rule reads them, and nothing else gives a floor either.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(index);
KV_VARIABLE(wall_writing);
KV_VARIABLE(last);
KV_VARIABLE(vertical);
KV_FUNCTION(event_inherited);

KV_OBJECT_EVENT(obj_floor, Create, 0) {
  ksl.Call(f_event_inherited);
  ksl.self[v_index] = 0;
  ksl.self[v_wall_writing] = -1;
  ksl.self[v_last] = false;
  ksl.self[v_vertical] = false;
}
