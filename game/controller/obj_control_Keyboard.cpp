// obj_control, Keyboard Left / Right (held): the debug item spawner's selection moves up or down;
// the methods do nothing unless the spawner is shown and switched on.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(item_spawn_up);
KV_VARIABLE(item_spawn_down);

KV_OBJECT_EVENT(obj_control, Keyboard, 37) { ksl.CallMethod(ksl.self[v_item_spawn_up].Get()); }
KV_OBJECT_EVENT(obj_control, Keyboard, 39) { ksl.CallMethod(ksl.self[v_item_spawn_down].Get()); }
