/*
 * Helpers that run with self as a slot button: they read the item data behind it, open and close
 * its menus and move it while its list scrolls. Menu and focus state is shared through the control
 * object, so changes there go through a `with` on it.
 */
#include "game/items/SlotButton.h"

KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(id);
KV_VARIABLE(camera);
KV_VARIABLE(pc_item_LMB_menu);
KV_VARIABLE(pc_item_RMB_menu);
KV_VARIABLE(pc_item_menu);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_text_y_lerp);
KV_VARIABLE(gp_text_y_lerp_def);
KV_VARIABLE(gp_text_alpha);
KV_VARIABLE(scroll_time);
KV_VARIABLE(scroll_speed);
KV_VARIABLE(start_y);
KV_VARIABLE(target_y);
KV_VARIABLE(y);
KV_VARIABLE(ystart);
KV_VARIABLE(parent_btn);
KV_GLOBAL(g_AI_pick_curve);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_character_name);
KV_FUNCTION(animcurve_channel_evaluate);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);

KV_DECLARE_SCRIPT(gp_reticle_set_target);

namespace slot_button {

// The button's alignment picks the container and its type the slot; undefined comes back when
// either gives no usable index.
ksl::Value SlotField(ksl::Context& ksl, int32_t field) {
  const int32_t c = items::ContainerIndex(ksl.self[v_alignment].Get());
  const ksl::Value slot = ksl.self[v_type].Get();
  if (c < 0 || !slot.IsNumber()) return ksl::Value();
  return items::At(ksl.global[items::ContainerGlobal(c)].Get(), slot.Int(), field);
}

int32_t TownWindow(ksl::Context& ksl) {
  const ksl::Value window = ksl.global[v_g_town_window].Get();
  return window.IsNumber() ? window.Int() : kWindowNone;
}

bool GreedBattle(ksl::Context& ksl) {
  return Room() == items::kRoomBattle && items::At(ksl.global[v_g_character_name].Get(), 1) == ksl::Value("greed");
}

namespace {
ksl::Value MapView(ksl::Context& ksl, const ksl::Name& axis) {
  // Without a map object there is no camera to ask, so the offset is 0.
  if (!Exists(ksl, kObjMap)) return 0;
  return ksl.Call(axis, Field(kObjMap, v_camera).Get());
}
}  // namespace

ksl::Value MapViewX(ksl::Context& ksl) { return MapView(ksl, f_camera_get_view_x); }
ksl::Value MapViewY(ksl::Context& ksl) { return MapView(ksl, f_camera_get_view_y); }

void CloseMenus(ksl::Context& ksl) {
  ksl.self[v_pc_item_LMB_menu] = false;
  ksl.self[v_pc_item_RMB_menu] = false;
  // The button keeps one flag per menu, while the control object holds a single flag for both.
  ksl.With(kObjControl, [&] { ksl.self[v_pc_item_menu] = false; });
}

void OpenMenu(ksl::Context& ksl, bool left) {
  ksl.self[left ? v_pc_item_LMB_menu : v_pc_item_RMB_menu] = true;
  ksl.With(kObjControl, [&] { ksl.self[v_pc_item_menu] = true; });
  ksl.Call(ksl_Script_gp_reticle_set_target, ksl.self[v_id].Get(), true);
  ksl.self[v_gp_text_y_lerp] = ksl.self[v_gp_text_y_lerp_def].Get();
  ksl.self[v_gp_text_alpha] = 0;
}

// A scroll_time of 0 means no scroll is running; a value above 0 starts one, and each call moves
// the button one step.
void ScrollStep(ksl::Context& ksl, bool gamepadMap) {
  auto& s = ksl.self;
  if (!(s[v_scroll_time].Get() > ksl::Value(0))) return;
  const ksl::Value e = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_AI_pick_curve].Get(), s[v_scroll_time].Get());
  const bool onMapCamera = gamepadMap && GamepadMode(ksl) && Room() == items::kRoomMap && TownWindow(ksl) == kWindowSmith;
  ksl::Value d = s[v_target_y].Get() - s[v_start_y].Get();
  // Here target_y is relative to the view while start_y is a room position: target 300, view 40
  // and start 100 give a distance of 240.
  if (onMapCamera) d = s[v_target_y].Get() + MapViewY(ksl) - s[v_start_y].Get();
  // With start 100, distance 200 and a curve value of 0.25, y becomes 150.
  s[v_y] = s[v_start_y].Get() + d * e;
  s[v_scroll_time] += s[v_scroll_speed].Get();
  // Back to 0, so the test at the top stops further steps.
  if (s[v_scroll_time].Get() >= ksl::Value(1)) s[v_scroll_time] = 0;
  // The row's own generic buttons ride along.
  const ksl::Value viewY = onMapCamera ? MapViewY(ksl) : ksl::Value(0);
  ksl.With(kObjBtn, [&] {
    if (!Is(ksl.self[v_type].Get(), 131)) return;
    // Read after the row has moved, so a button whose parent is this row gets the new y in the
    // same step.
    ksl.self[v_y] = ksl::TargetMember(ksl.self[v_parent_btn].Get().Int(), v_y.Id()).Get();
    // ystart is kept without the view offset, so the view's y is taken off again.
    if (onMapCamera) ksl.self[v_ystart] = ksl.self[v_y].Get() - viewY;
  });
}

void Focus(ksl::Context& ksl, const ksl::Value& button) {
  ksl.With(kObjControl, [&] { ksl.self[v_gp_current_btn] = button; });
}

}  // namespace slot_button
