// obj_map_interactable, user event 0: a structure writes no map tile, so it takes none of the map
// tiles' tile writing.
#include "runtime/Files/Code/KSL.h"

KV_OBJECT_EVENT(obj_map_interactable, Other, 10) {}
