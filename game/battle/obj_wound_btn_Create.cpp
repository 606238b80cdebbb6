// obj_wound_btn, Create: an attack slot of a side's column, after its parent's. The creator sets
// `alignment` and `type` (0 is the cap at the top, which never takes the pointer).
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(active);
KV_VARIABLE(visible);
KV_VARIABLE(selected);
KV_VARIABLE(hover_sound);
KV_VARIABLE(mouseover_max);
KV_VARIABLE(player_hover);
KV_VARIABLE(fill_time);
KV_VARIABLE(fill_dir);
KV_VARIABLE(fill_delay);
KV_VARIABLE(fill_fade);
KV_VARIABLE(max_fill_time);
KV_VARIABLE(damage_time);
KV_VARIABLE(max_damage_time);
KV_VARIABLE(buff_time);
KV_VARIABLE(max_buff_time);
KV_VARIABLE(heal_time);
KV_VARIABLE(max_heal_time);
KV_VARIABLE(click_time);
KV_VARIABLE(max_click_time);
KV_VARIABLE(ability_pip_time);
KV_VARIABLE(ability_pip_speed);
KV_VARIABLE(_icon_color);
KV_VARIABLE(_border_color);
KV_VARIABLE(highlight_glow_timer);
KV_VARIABLE(image_xscale);
KV_VARIABLE(image_yscale);
KV_FUNCTION(event_inherited);

KV_OBJECT_EVENT(obj_wound_btn, Create, 0) {
  ksl.Call(f_event_inherited);
  auto& s = ksl.self;
  s[v_active] = true;
  s[v_visible] = true;
  s[v_selected] = false;
  s[v_hover_sound] = 68;
  // The parent's hover counter already holds its own length (6); the slot's slide is shorter.
  s[v_mouseover_max] = 4;
  s[v_player_hover] = false;
  s[v_fill_time] = 0;
  s[v_fill_dir] = 1;
  s[v_fill_delay] = 0;
  s[v_fill_fade] = 0;
  s[v_max_fill_time] = 15;
  s[v_damage_time] = 0;
  s[v_max_damage_time] = 10;
  s[v_buff_time] = 0;
  s[v_max_buff_time] = 10;
  s[v_heal_time] = 0;
  s[v_max_heal_time] = 10;
  s[v_click_time] = 0;
  s[v_max_click_time] = 8;
  s[v_ability_pip_time] = 1;
  s[v_ability_pip_speed] = 0.1;
  s[v__icon_color] = 0;
  s[v__border_color] = 0;
  s[v_highlight_glow_timer] = 0;
  // The collision box covers the whole row.
  s[v_image_xscale] = 3.875;
  s[v_image_yscale] = 1.05;
}
