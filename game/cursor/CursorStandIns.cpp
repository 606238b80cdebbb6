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
KV_STAND_IN(input);
KV_STAND_IN(input_pressed);
KV_STAND_IN(input_released);

// Stand-ins of the pointer wrappers that the file `macros` declares.
KV_STAND_IN(get_mouse_x);
KV_STAND_IN(get_mouse_y);
KV_STAND_IN(mouse_btn);
KV_STAND_IN(mouse_btn_pressed);
KV_STAND_IN(mouse_btn_released);

// The controller's Begin Step moves the gamepad cursor on every screen; until the navigation step
// is built it leaves the cursor where it is.
KV_OBJECT_EVENT(obj_control, Step, 1) {}
