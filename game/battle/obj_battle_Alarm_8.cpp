// obj_battle, Alarm 8: the necromancer of the story recovers from its defeat; its talk follows.
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(screen_flash);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(heal);

KV_VARIABLE(alarm);

KV_OBJECT_EVENT(obj_battle, Alarm, 8) {
  ksl.Call(ksl_Script_screen_flash);
  ksl.Call(ksl_Script_sound_play, 18);
  ksl.Call(ksl_Script_sound_play, 157);
  ksl.Call(ksl_Script_heal, 1, 4);
  ksl.self[v_alarm][4] = 120;
}
