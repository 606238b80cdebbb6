// obj_deep_abyss, Create: a deep cell inside an abyss; the tile pass gives it the mask of its
// missing deep-abyss neighbours, which the abyss on it draws.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(tile);

KV_OBJECT_EVENT(obj_deep_abyss, Create, 0) { ksl.self[v_tile] = 0; }
