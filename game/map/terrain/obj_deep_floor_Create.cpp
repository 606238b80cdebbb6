// obj_deep_floor, Create: a cell of the deep layer under the floors; its tile pass gives it the
// mask of its missing deep neighbours.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(tile);

KV_OBJECT_EVENT(obj_deep_floor, Create, 0) { ksl.self[v_tile] = 0; }
