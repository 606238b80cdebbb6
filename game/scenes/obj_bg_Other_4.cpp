// obj_bg, Room Start: every room begins with the scene state reset.
#include "game/scenes/Scene.h"

KV_FUNCTION(event_user);

KV_OBJECT_EVENT(obj_bg, Other, 4) { ksl.Call(f_event_user, 10); }
