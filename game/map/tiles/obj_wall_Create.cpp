// obj_wall, Create: a solid map cell; its tile mask comes from the tile-writing pass.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(tile);
KV_VARIABLE(parent_room);
KV_FUNCTION(event_inherited);

KV_OBJECT_EVENT(obj_wall, Create, 0) {
  ksl.Call(f_event_inherited);
  ksl.self[v_tile] = 0;
  ksl.self[v_parent_room] = -1;
}
