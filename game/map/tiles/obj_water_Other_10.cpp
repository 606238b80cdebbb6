// obj_water, user event 0: a river tile takes its picture from its connection code; until the
// water has its pictures it writes nothing, so it does not take a map tile's tile writing.
#include "runtime/Files/Code/KSL.h"

KV_OBJECT_EVENT(obj_water, Other, 10) {}
