// obj_back_wall, user event 0: empty. A back wall is a map object so the floor start clears it
// away with the rest, but it writes no tile.
#include "runtime/Files/Code/KSL.h"

KV_OBJECT_EVENT(obj_back_wall, Other, 10) {}
