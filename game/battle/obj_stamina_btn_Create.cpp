// obj_stamina_btn, Create: a plus or minus button of one of the hero's stat rows, after its
// parent's. The creator sets `type` (the stat) and `plus`.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_gamepad_mode_enabled);
KV_VARIABLE(plus);
KV_VARIABLE(alignment);
KV_VARIABLE(can_press);
KV_VARIABLE(draw);
KV_VARIABLE(click_time);
KV_VARIABLE(appear_time);
KV_VARIABLE(disappear_time);
KV_VARIABLE(img);
KV_VARIABLE(gray_out_time);
KV_VARIABLE(max_gray_out_time);
KV_VARIABLE(hover_sound);
KV_FUNCTION(event_inherited);

KV_OBJECT_EVENT(obj_stamina_btn, Create, 0) {
  ksl.Call(f_event_inherited);
  auto& s = ksl.self;
  s[v_plus] = true;
  s[v_alignment] = 0;
  s[v_can_press] = true;
  s[v_draw] = true;
  s[v_click_time] = 0;
  s[v_appear_time] = 0;
  s[v_disappear_time] = 0;
  s[v_img] = 0;
  s[v_gray_out_time] = 0;
  s[v_max_gray_out_time] = 10;
  if (ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) s[v_hover_sound] = 80;
}
