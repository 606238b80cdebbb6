// obj_fx, Create: a one-shot effect before its creator (vfx_create) gives it its sprite and speed:
// not yet playing, no follow-ups, no die.
#include "game/effects/Effects.h"

KV_VARIABLE(anim_speed);
KV_VARIABLE(frame);
KV_VARIABLE(last_frame);
KV_VARIABLE(vfx_stack);
KV_VARIABLE(vfx_stat);
KV_VARIABLE(is_dice_VFX);
KV_VARIABLE(color);
KV_VARIABLE(value);
KV_VARIABLE(from_tempt);

KV_OBJECT_EVENT(obj_fx, Create, 0) {
  ksl.self[v_anim_speed] = 0;
  ksl.self[v_frame] = -1;
  ksl.self[v_last_frame] = 0;
  ksl.self[v_vfx_stack] = -1;
  ksl.self[v_vfx_stat] = -1;
  ksl.self[v_is_dice_VFX] = false;
  ksl.self[v_color] = -1;
  ksl.self[v_value] = 0;
  ksl.self[v_from_tempt] = false;
}
