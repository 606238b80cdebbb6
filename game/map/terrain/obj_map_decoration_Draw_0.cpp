// obj_map_decoration, Draw: the decoration's own sprite as it stands.
#include "runtime/Files/Code/KSL.h"

KV_FUNCTION(draw_self);

KV_OBJECT_EVENT(obj_map_decoration, Draw, 0) { ksl.Call(f_draw_self); }
