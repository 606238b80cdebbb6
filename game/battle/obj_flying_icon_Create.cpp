// obj_flying_icon, Create: an icon that waits hidden for ten steps, then flies from where it was
// made to its target along a curve; its creator sets the sprite, target, speed and kind next.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_AI_pick_curve);
KV_VARIABLE(time);
KV_VARIABLE(spd);
KV_VARIABLE(target_x);
KV_VARIABLE(target_y);
KV_VARIABLE(curve);
KV_VARIABLE(item);
KV_VARIABLE(item_vfx);
KV_VARIABLE(visible);
KV_VARIABLE(alarm);

KV_OBJECT_EVENT(obj_flying_icon, Create, 0) {
  auto& s = ksl.self;
  s[v_time] = 0;
  s[v_spd] = 0.03;
  s[v_target_x] = 310;
  s[v_target_y] = 180;
  s[v_curve] = ksl.global[v_g_AI_pick_curve].Get();
  s[v_item] = false;
  s[v_item_vfx] = false;
  s[v_visible] = false;
  s[v_alarm][0] = 10;
}
