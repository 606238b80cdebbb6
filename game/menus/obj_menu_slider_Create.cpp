// obj_menu_slider, Create: a button with a track. Defaults of a horizontal volume slider; the
// shop's and the journal's bars make it vertical and set their own ends after this.
#include "game/menus/PauseMenu.h"

KV_VARIABLE(len);
KV_VARIABLE(xs);
KV_VARIABLE(x1);
KV_VARIABLE(x2);
KV_VARIABLE(y1);
KV_VARIABLE(y2);
KV_VARIABLE(y);
KV_VARIABLE(dragged);
KV_VARIABLE(text);
KV_VARIABLE(value);
KV_VARIABLE(init);
KV_VARIABLE(scroll_time);
KV_VARIABLE(scroll_speed);
KV_VARIABLE(base_color);
KV_VARIABLE(hover_color);
KV_VARIABLE(line_color);
KV_VARIABLE(hor);
KV_VARIABLE(grabbable);
KV_VARIABLE(skip);
KV_VARIABLE(alarm);
KV_FUNCTION(event_inherited);
KV_FUNCTION(make_colour_rgb);

KV_OBJECT_EVENT(obj_menu_slider, Create, 0) {
  auto& s = ksl.self;
  ksl.Call(f_event_inherited);
  const double len = 100;
  const double xs = 240 + pause_menu::ViewX(ksl);
  s[v_len] = len;
  s[v_xs] = xs;
  s[v_x1] = xs + 42;
  s[v_x2] = xs + 42 + len;
  s[v_y1] = s[v_y].Get();
  s[v_y2] = s[v_y].Get();
  s[v_dragged] = false;
  s[v_text] = "";
  s[v_value] = 0;
  s[v_init] = false;
  s[v_scroll_time] = 0;
  s[v_scroll_speed] = 0.1;
  const ksl::Value slate = ksl.Call(f_make_colour_rgb, 87, 87, 120);
  s[v_base_color] = slate;
  s[v_hover_color] = 0xFFFFFF;
  s[v_line_color] = slate;
  s[v_hor] = true;
  s[v_grabbable] = true;
  s[v_skip] = false;
  s[v_alarm][0] = 1;
}
