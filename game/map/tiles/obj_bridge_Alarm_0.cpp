// obj_bridge, alarm 0: the room's collapse reaches this cell; it starts to fall.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(fall);
KV_DECLARE_SCRIPT(sound_play);

KV_OBJECT_EVENT(obj_bridge, Alarm, 0) {
  ksl.self[v_fall] = true;
  ksl.Call(ksl_Script_sound_play, 37);
}
