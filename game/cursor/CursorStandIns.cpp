// Least stand-ins of the gamepad cursor functions that the collection file `tq_bgm_functions`
// declares, until this area is built: each records its call and answers undefined; the area's
// issue replaces each line with the function's body in place.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(gp_reticle_set_target);
KV_STAND_IN(gp_get_bbox_center_x);
KV_STAND_IN(gp_get_bbox_center_y);
KV_STAND_IN(gp_is_obj_onscreen);
KV_STAND_IN(gp_is_valid_btn);
KV_STAND_IN(gp_find_btn_direction);
KV_STAND_IN(gp_get_reticle_bounds);
KV_STAND_IN(gp_clamp_reticle_bounds);
KV_STAND_IN(gp_is_direction_valid);
KV_STAND_IN(gp_get_current_battle_area);
KV_STAND_IN(gp_get_area_obj_list);
KV_STAND_IN(gp_get_area_extra_list);
KV_STAND_IN(gp_battle_init_vars);
KV_STAND_IN(gp_find_dice_placed_item);
KV_STAND_IN(gp_find_hidden_shop_item);
KV_STAND_IN(gp_town_init_vars);
KV_STAND_IN(gp_is_angle_valid);
KV_STAND_IN(gp_mouseover_suppress_sfx);
KV_STAND_IN(gp_handle_map_panning);
KV_STAND_IN(gp_map_reset_cursor_pos);
// Whether an input action is held: none is, until the input layer is built (the bar's prompts add
// it to their place, so it answers a number).
KV_SCRIPT(input) {
  ksl::LogCall("input", args);
  return 0;
}
KV_STAND_IN(input_pressed);
KV_STAND_IN(input_released);

// Stand-ins of the pointer wrappers that the file `macros` declares. The ones that every
// selectable element, a held die and the map's camera read each step answer the least that keeps
// the pointer working: the mouse, or in gamepad mode the reticle and input action 4 (button 1)
// or 8 (button 2) held, pressed or released.
KV_VARIABLE(mouse_x);
KV_VARIABLE(mouse_y);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(gp_x);
KV_GLOBAL(gp_y);
KV_GLOBAL(any_dragged);
KV_FUNCTION(mouse_check_button);
KV_FUNCTION(mouse_check_button_pressed);
KV_FUNCTION(mouse_check_button_released);
KV_DECLARE_SCRIPT(input);
KV_DECLARE_SCRIPT(input_pressed);
KV_DECLARE_SCRIPT(input_released);

KV_SCRIPT(get_mouse_x) {
  return ksl.global[v_g_gamepad_mode_enabled].Get().Truth() ? ksl.global[v_gp_x].Get() : ksl::BuiltInVariable(v_mouse_x);
}
KV_SCRIPT(get_mouse_y) {
  return ksl.global[v_g_gamepad_mode_enabled].Get().Truth() ? ksl.global[v_gp_y].Get() : ksl::BuiltInVariable(v_mouse_y);
}
KV_SCRIPT(mouse_btn) {
  if (!ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) return ksl.Call(f_mouse_check_button, args[0]);
  if (args[0] == ksl::Value(1)) return ksl.Call(ksl_Script_input, 4).Truth();
  if (args[0] == ksl::Value(2)) return ksl.Call(ksl_Script_input, 8).Truth();
  return false;
}
KV_SCRIPT(mouse_btn_pressed) {
  if (!ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) return ksl.Call(f_mouse_check_button_pressed, args[0]);
  if (ksl.global[v_any_dragged].Get().Truth()) return false;
  if (args[0] == ksl::Value(1)) return ksl.Call(ksl_Script_input_pressed, 4).Truth();
  if (args[0] == ksl::Value(2)) return ksl.Call(ksl_Script_input_pressed, 8).Truth();
  return false;
}
// A release is never held back: a die held with the pad must be let go with it.
KV_SCRIPT(mouse_btn_released) {
  if (!ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) return ksl.Call(f_mouse_check_button_released, args[0]);
  if (args[0] == ksl::Value(1)) return ksl.Call(ksl_Script_input_released, 4).Truth();
  if (args[0] == ksl::Value(2)) return ksl.Call(ksl_Script_input_released, 8).Truth();
  return false;
}

// The controller's Begin Step moves the gamepad cursor on every screen; until the navigation step
// is built it leaves the cursor where it is.
KV_OBJECT_EVENT(obj_control, Step, 1) {}
