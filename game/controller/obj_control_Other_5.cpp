// obj_control, Room End: no tooltip, conversation box or pause outlives the room.
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_paused);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(tooltip_clear);

KV_OBJECT_EVENT(obj_control, Other, 5) {
  using namespace assets;
  ksl.Call(ksl_Script_tooltip_clear);
  ksl.With(kObjDialog, [&] { ksl.Call(f_instance_destroy); });
  ksl.global[v_g_paused] = false;
}
