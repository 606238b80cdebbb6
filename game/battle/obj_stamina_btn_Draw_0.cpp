// obj_stamina_btn, Draw: the hero's button, its click, the grey-out of a plus button that cannot
// spend, and the minus button's appearing and disappearing frames (with a fading ghost).
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_battle_ui_visible);
KV_VARIABLE(alignment);
KV_VARIABLE(img);
KV_VARIABLE(click_time);
KV_VARIABLE(plus);
KV_VARIABLE(can_press);
KV_VARIABLE(draw);
KV_VARIABLE(gray_out_time);
KV_VARIABLE(max_gray_out_time);
KV_VARIABLE(appear_time);
KV_VARIABLE(disappear_time);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(floor);
KV_FUNCTION(ceil);

using ksl::Value;

namespace {
constexpr int32_t kGhostSprite = 1;
constexpr int32_t kPlusSprite = 197;
constexpr int32_t kMinusSprite = 211;
constexpr int32_t kGreySprite = 1040;
constexpr int32_t kWhite = 0xFFFFFF;
}  // namespace

KV_OBJECT_EVENT(obj_stamina_btn, Draw, 0) {
  auto& s = ksl.self;
  // The counters below advance only in this event, so while the battle UI is hidden they hold
  // their values.
  if (!ksl.global[v_g_battle_ui_visible].Get().Truth() || s[v_alignment].Get() != Value(0)) return;
  const bool plus = s[v_plus].Get().Truth();
  // A press sets click_time to 5, which gives frames 2, 2, 1, 1, 0 over five draws.
  s[v_img] = ksl.Call(f_floor, s[v_click_time].Get() / Value(2));
  // Greying waits for the click to run out, then climbs to its maximum; once the button can spend
  // again it counts back down to 0.
  if (plus && !s[v_can_press].Get().Truth() && s[v_click_time].Get() == Value(0)) {
    if (s[v_gray_out_time].Get() < s[v_max_gray_out_time].Get()) s[v_gray_out_time] += 1;
  } else if (s[v_gray_out_time].Get() != Value(0)) {
    s[v_gray_out_time] -= 1;
  }
  if (s[v_appear_time].Get() != Value(0)) {
    // Counting down from 6 gives frames 6, 6, 5, 5, 4, 4.
    s[v_img] = Value(3) + ksl.Call(f_ceil, s[v_appear_time].Get() / Value(2));
    s[v_appear_time] -= 1;
  }
  if (s[v_disappear_time].Get() != Value(0)) {
    // The same frames run the other way: 6 down to 1 gives 4, 4, 5, 5, 6, 6. This comes second, so
    // it overrides an appearing frame.
    s[v_img] = Value(3) + ksl.Call(f_ceil, (Value(7) - s[v_disappear_time].Get()) / Value(2));
    s[v_disappear_time] -= 1;
    // The ghost draws even when draw is already false.
    ksl.Call(f_draw_sprite_ext, kGhostSprite, s[v_img].Get() - Value(3), s[v_x].Get() + Value(14), s[v_y].Get(), 1, 1,
             0, kWhite, 0.5);
  }
  if (s[v_draw].Get().Truth()) {
    const bool grey = s[v_gray_out_time].Get() != Value(0);
    const int32_t sprite = grey ? kGreySprite : plus ? kPlusSprite : kMinusSprite;
    // Grey frames replace click frames until the counter is back at 0.
    const Value frame = grey ? ksl.Call(f_floor, s[v_gray_out_time].Get() / Value(2)) : s[v_img].Get();
    ksl.Call(f_draw_sprite, sprite, frame, s[v_x].Get(), s[v_y].Get());
  }
  if (s[v_click_time].Get() != Value(0)) s[v_click_time] -= 1;
}
