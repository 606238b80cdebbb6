// obj_menu_slider, Step: the shop's bar shows only when the list overflows; a vertical bar takes
// the wheel; a dragged knob follows the pointer and a volume is written on the release; the first
// step places a horizontal knob from its value; a glide eases a vertical knob to its target.
#include <algorithm>
#include <cmath>

#include "game/items/ItemRecord.h"
#include "game/menus/PauseMenu.h"

KV_VARIABLE(type);
KV_VARIABLE(visible);
KV_VARIABLE(active);
KV_VARIABLE(hor);
KV_VARIABLE(dragged);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(x1);
KV_VARIABLE(x2);
KV_VARIABLE(y1);
KV_VARIABLE(y2);
KV_VARIABLE(len);
KV_VARIABLE(value);
KV_VARIABLE(init);
KV_VARIABLE(scroll_time);
KV_VARIABLE(scroll_speed);
KV_VARIABLE(start_y);
KV_VARIABLE(target_y);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(current_btn);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_music_volume);
KV_GLOBAL(g_sfx_volume);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_AI_pick_curve);
KV_FUNCTION(event_inherited);
KV_FUNCTION(event_user);
KV_FUNCTION(mouse_wheel_up);
KV_FUNCTION(mouse_wheel_down);
KV_FUNCTION(animcurve_channel_evaluate);

KV_DECLARE_SCRIPT(get_buyback_index);
KV_DECLARE_SCRIPT(can_scroll_journal);
KV_DECLARE_SCRIPT(get_mouse_x);
KV_DECLARE_SCRIPT(get_mouse_y);
KV_DECLARE_SCRIPT(mouse_btn_released);

namespace {

using namespace pause_menu;
using ksl::Value;

constexpr double kWheelStep = 5;
constexpr double kTolerance = 0.00001;

double Num(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Real(); }
bool Flag(ksl::Context& ksl, const ksl::Name& field) { return ksl.self[field].Get().Truth(); }

void Wheel(ksl::Context& ksl) {
  auto& s = ksl.self;
  // A horizontal slider ignores the wheel, and so does a hidden bar.
  if (Flag(ksl, v_hor) || !Flag(ksl, v_visible)) return;
  bool moved = false;
  const double y1 = Num(ksl, v_y1), y2 = Num(ksl, v_y2);
  if (ksl.Call(f_mouse_wheel_up).Truth() && !ksl.Call(ksl_Script_can_scroll_journal).Truth()) {
    // The clamp needs y1 <= y2. With ends 100 and 150, a knob at 148 wheeled down stops at 150,
    // not 153.
    s[v_y] = std::clamp(Num(ksl, v_y) - kWheelStep, y1, y2);
    moved = true;
  }
  if (ksl.Call(f_mouse_wheel_down).Truth() && !ksl.Call(ksl_Script_can_scroll_journal).Truth()) {
    s[v_y] = std::clamp(Num(ksl, v_y) + kWheelStep, y1, y2);
    moved = true;
  }
  // User event 3 derives the value from y, so it must run after the move.
  if (moved) ksl.Call(f_event_user, 3);
}

void Drag(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (!Flag(ksl, v_dragged) || !Flag(ksl, v_visible)) return;
  const bool hor = Flag(ksl, v_hor);
  if (hor) {
    s[v_x] = std::clamp(std::floor(ksl.Call(ksl_Script_get_mouse_x).Real()), Num(ksl, v_x1), Num(ksl, v_x2));
  } else {
    s[v_y] = std::clamp(std::floor(ksl.Call(ksl_Script_get_mouse_y).Real()), Num(ksl, v_y1), Num(ksl, v_y2));
    // A vertical bar updates its value on each dragged frame, while a horizontal one waits for the
    // release below.
    ksl.Call(f_event_user, 3);
  }
  // Tested after the knob has moved, so the pointer's place on the release frame still counts.
  if (!ksl.Call(ksl_Script_mouse_btn_released, 1).Truth()) return;
  s[v_dragged] = false;
  const Value type = s[v_type].Get();
  if (hor) {
    // With x1 at 342 and len 100, a knob let go at 367 gives 0.25.
    const Value value = (Num(ksl, v_x) - Num(ksl, v_x1)) / Num(ksl, v_len);
    s[v_value] = value;
    if (type == Value(110)) ksl.global[v_g_music_volume] = value;
    if (type == Value(111)) ksl.global[v_g_sfx_volume] = value;
  } else if (type == Value(158) && ksl.global[v_g_gamepad_mode_enabled].Get().Truth() &&
             Exists(ksl, kObjJournalNew)) {
    ksl::TargetMember(kObjControl, v_gp_current_btn.Id()) = ksl::TargetMember(kObjJournalNew, v_current_btn.Id()).Get();
  }
}

void Glide(ksl::Context& ksl) {
  auto& s = ksl.self;
  const double t = Num(ksl, v_scroll_time);
  // A scroll_time of 0 means no glide. From 0.1 in steps of 0.1 the sum ends just short of 1, and
  // the tolerance keeps that from running one more step.
  if (!(t > kTolerance && t < 1 - kTolerance)) return;
  const double next = t + Num(ksl, v_scroll_speed);
  s[v_scroll_time] = next;
  const double e = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_AI_pick_curve].Get(), next).Real();
  const double from = Num(ksl, v_start_y);
  // The curve's result is the share of the way covered: from 100 to 140, 0.5 gives 120.
  s[v_y] = from + (Num(ksl, v_target_y) - from) * e;
  ksl.Call(f_event_user, 3);
}

}  // namespace

// Shared with user event 3, so the bar's visibility and its scroll range count the same rows.
double slider::ShopRows(ksl::Context& ksl) {
  const Value items = items::At(ksl.global[v_g_inv_size].Get(), 1);
  // With 4 items, a buyback index of 4 gives 4 rows and the bar hides; an index of 2 gives 3 rows
  // and it shows.
  return ksl.Call(ksl_Script_get_buyback_index) >= items ? 4 : 3;
}

KV_OBJECT_EVENT(obj_menu_slider, Step, 0) {
  auto& s = ksl.self;
  if (s[v_type].Get() == Value(130)) {
    // Set before Wheel and Drag, since both do nothing on a hidden bar.
    s[v_visible] = items::At(ksl.global[v_g_inv_size].Get(), 1).Real() > slider::ShopRows(ksl);
  }
  Wheel(ksl);
  Drag(ksl);
  // Done here and not in Create, so a value set after Create still places the knob. It runs once;
  // a later change to value alone doesn't move the knob.
  if (!Flag(ksl, v_init)) {
    s[v_init] = true;
    if (Flag(ksl, v_hor)) s[v_x] = Num(ksl, v_x1) + Num(ksl, v_value) * Num(ksl, v_len);
  }
  // Runs after Wheel and Drag, so a glide in progress overrides the y they set.
  Glide(ksl);
  ksl.Call(f_event_inherited);
  // Set after the inherited step, so it replaces whatever that left in active.
  s[v_active] = true;
}
