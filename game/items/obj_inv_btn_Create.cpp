// obj_inv_btn, Create: the slot button's fields and their defaults, after the selectable parent's;
// the creator then says which slot it shows (`alignment`, `type`, `pos` ...).
#include "game/items/SlotButton.h"

// One list serves two expansions: DECLARE turns each entry into a variable declaration and SET
// into an assignment, so a field added here is both declared and given its default. Equal
// mouseover_time and mouseover_max let a new button start at rest, since Draw's Hover acts on an
// unhovered button only while the time is below the maximum. The timers at -1 are idle.
#define SLOT_BUTTON_FIELDS(X)                                                                     \
  X(depth, -3) X(ind, -1) X(uses, 0) X(draw, false) X(consumed, false) X(mouseover_max, 4)         \
  X(mouseover_time, 4) X(hover_sound, 68) X(status_time, 0) X(max_status_time, 4)                  \
  X(status_decay, false) X(deleting, false) X(max_delete_time, 23) X(white_flash_time, 20)         \
  X(elemental_time, -1) X(max_elemental_time, 27) X(gem_break_time, -1) X(max_gem_break_time, 42)  \
  X(gem_break_id, -1) X(buyback_bump, 0) X(scroll_time, 0) X(scroll_speed, 0.1) X(desc_bump, 0)    \
  X(gloves, false) X(owner, -1) X(starting, false) X(temp, false) X(player, false)                 \
  X(equipable, false) X(pos, -1) X(l_size, 1) X(map, false) X(first_frame, true)                   \
  X(can_click, true) X(pc_item_LMB_menu, false) X(pc_item_RMB_menu, false) X(gp_text_y_lerp, 0)    \
  X(gp_text_y_lerp_def, 16) X(gp_text_y_lerp_rate, 0.66) X(gp_text_alpha, 0)                       \
  X(gp_text_alpha_rate, 0.3) X(gp_item_use, false) X(gp_item_hold, false)                          \
  X(gp_force_release, false) X(gp_allow_LMB, false) X(gp_allow_RMB, false)                         \
  X(gp_reselect_cooldown, 0) X(gp_reselect_cooldown_def, 2) X(gp_text_lerp, 0)                     \
  X(gp_text_lerp_def, 8)
// These are assigned after the two caption arrays. Anything computed from them, such as
// ping_max_time, has to come after this list's SET expansion.
#define SLOT_BUTTON_LATE_FIELDS(X)                                                                \
  X(gp_pos_cur, 0) X(dice_spawn, false) X(dice_color, -1) X(dice_value, -1) X(shine_timer, -1)     \
  X(shine_remaining, 0) X(gold_shake_time, -1) X(shake_time, -1) X(shake_time_max, 30)             \
  X(shake_str, 4) X(_iindex, 0) X(ping_time, 0) X(ping_speed, 3)

#define DECLARE(name, value) KV_VARIABLE(name);
SLOT_BUTTON_FIELDS(DECLARE)
SLOT_BUTTON_LATE_FIELDS(DECLARE)
#undef DECLARE
KV_VARIABLE(gp_pos_def);
KV_VARIABLE(gp_pos);
// Derived in Create as ping_speed * 4, so 3 gives 12. Changing the default speed changes this
// limit with it.
KV_VARIABLE(ping_max_time);
KV_VARIABLE(ping_delay);
KV_VARIABLE(ping_max_delay);
// Alarm 4 sets this to 10 and Draw counts it down.
KV_VARIABLE(bump_time);
KV_VARIABLE(pan_heal);
KV_FUNCTION(event_inherited);
KV_FUNCTION(array_create);
KV_FUNCTION(array_set);

KV_OBJECT_EVENT(obj_inv_btn, Create, 0) {
  // The parent's event runs first so that the defaults below win over any field it also sets.
  ksl.Call(f_event_inherited);
  auto& s = ksl.self;
#define SET(name, value) s[v_##name] = value;
  SLOT_BUTTON_FIELDS(SET)
  // Where the item menu's caption may stand.
  static constexpr double kCaptionPlaces[] = {134, 160, 181, 202, 228, 249, 270, 291, 312, 333, 379};
  const ksl::Value places = ksl.Call(f_array_create, 11, 0);
  // The 11 is written in the array size and in this loop, so a change to the number of places has
  // to touch both.
  for (int32_t i = 0; i < 11; ++i) ksl.Call(f_array_set, places, i, kCaptionPlaces[i]);
  s[v_gp_pos_def] = places;
  s[v_gp_pos] = ksl.Call(f_array_create, 0);
  SLOT_BUTTON_LATE_FIELDS(SET)
#undef SET
  s[v_ping_max_time] = s[v_ping_speed].Get() * ksl::Value(4);
  s[v_ping_delay] = 0;
  s[v_ping_max_delay] = 120;
  s[v_bump_time] = 0;
  s[v_pan_heal] = 0;
}
