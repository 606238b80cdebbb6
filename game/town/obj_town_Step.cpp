// obj_town, Step: the window's drop settles, the sold-out stamp plays, the window's height follows
// the list's request along the pick curve (nine steps: ten additions of 0.1 already count as 1),
// on the map the window scales in or out (16 steps; shrunk away it closes) and the close button
// keeps to its bottom edge, and the hero portrait slides.
#include "game/town/MapWindowClose.h"
#include "game/town/TownScreen.h"

KV_GLOBAL(g_town_window_bump);
KV_GLOBAL(g_AI_pick_curve);
KV_VARIABLE(sold_out_anim);
KV_VARIABLE(sold_out_max);
KV_VARIABLE(scroll_time);
KV_VARIABLE(scroll_speed);
KV_VARIABLE(start_height);
KV_VARIABLE(target_height);
KV_VARIABLE(building_bg_y);
KV_VARIABLE(building_bg_height);
KV_VARIABLE(appear_time);
KV_VARIABLE(appear_speed);
KV_VARIABLE(appear_inc);
KV_VARIABLE(char_switch_time);
KV_VARIABLE(char_switch_speed);
KV_VARIABLE(char_switch_inc);
KV_VARIABLE(camera);
KV_VARIABLE(type);
KV_VARIABLE(y);
KV_VARIABLE(ystart);
KV_FUNCTION(animcurve_channel_evaluate);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(event_user);

using ksl::Value;
using namespace town;

namespace {

// On the map the close button follows the window's bottom edge, in the view's coordinates.
void KeepCloseButtonUnderWindow(ksl::Context& ksl) {
  const Value viewY = ksl.Call(f_camera_get_view_y, Field(kObjMap, v_camera).Get());
  const double height = ksl.self[v_building_bg_height].Get().Real();
  const Value bottom = viewY + ksl.self[v_building_bg_y].Get() + Value(MapCloseTop(OpenWindow(ksl), height));
  const bool pad = GamepadMode(ksl);
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() != Value(kBtnClose)) return;
    ksl.self[v_y] = bottom;
    if (pad) ksl.self[v_ystart] = bottom - viewY;
  });
}

}  // namespace

KV_OBJECT_EVENT(obj_town, Step, 0) {
  auto& s = ksl.self;
  if (ksl.global[v_g_town_window_bump].Get().Truth()) ksl.global[v_g_town_window_bump] -= 1;
  const Value anim = s[v_sold_out_anim].Get();
  if (anim >= Value(0) && anim < s[v_sold_out_max].Get()) s[v_sold_out_anim] += 1;
  if (s[v_scroll_time].Get() > Value(0)) {
    const Value t = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_AI_pick_curve].Get(), s[v_scroll_time].Get());
    const Value from = s[v_start_height].Get();
    s[v_building_bg_height] = from + (s[v_target_height].Get() - from) * t;
    s[v_scroll_time] += s[v_scroll_speed].Get();
    if (s[v_scroll_time].Get() >= Value(1)) s[v_scroll_time] = 0;
    if (OnMap()) KeepCloseButtonUnderWindow(ksl);
  }
  const Value appear = s[v_appear_time].Get();
  if (appear > Value(0) && appear < Value(1)) {
    s[v_appear_time] += s[v_appear_speed].Get() * s[v_appear_inc].Get();
    if (s[v_appear_time].Get() <= Value(0)) ksl.Call(f_event_user, 1);
  }
  const Value slide = s[v_char_switch_time].Get();
  if (slide > Value(0) && slide < Value(1)) s[v_char_switch_time] += s[v_char_switch_speed].Get() * s[v_char_switch_inc].Get();
}
