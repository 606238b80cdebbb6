// obj_control, Create: the persistent controller's fields, set once when the single instance is
// made. Durations count steps; a field computed from another one reads the value set just before.
// Three bound methods drive the debug item spawner.
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSL.h"

// Declares the controller's field names through macro lists, gives them their starting values in
// the Create event, and defines the three item spawner methods that the event binds at its end.
// The GP_FIELDS list is expanded twice, once for names and once for values, while the fields of
// CONTROL_FIELDS are assigned one by one. The spawner methods share a first row, a cursor line and
// a current item. The Draw GUI event turns the first two into a data row and writes it back as the
// current item, which the methods then read.
KV_GLOBAL(g_shop_surface);
KV_GLOBAL(g_shop_btn_surface);
KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(g_data);
KV_GLOBAL(DIP_item_spawn);
KV_GLOBAL(g_current_rarity);
KV_GLOBAL(g_character_class);
KV_FUNCTION(array_length);
KV_FUNCTION(array_create);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(sound_play);

#define CONTROL_FIELD(name) KV_VARIABLE(name);
// Every field the Create event sets, in its order.
#define CONTROL_FIELDS(X)                                                                          \
  X(max_buff_time) X(tooltip_decay) X(max_die_picked_time) X(max_stat_icon_time) X(max_status_time) \
  X(max_chest_lock_time) X(gold_buff_time) X(key_bump) X(level_buff_time) X(stamina_glow)           \
  X(battle_wound_glow_a) X(battle_wound_glow_time) X(battle_wound_glow_time_dur)                    \
  X(voracity_ping_time) X(voracity_ping_time_speed) X(voracity_max_ping_time) X(voracity_ping_pause) \
  X(voracity_ping_max_pause) X(shutters_time) X(shutters_speed) X(shutters_inc) X(shutters_room)    \
  X(shutters_dialog) X(fade_time) X(fade_speed) X(fade_skip) X(fade_inc) X(fade_delay) X(fade_text) \
  X(flash_time) X(flash_speed) X(quest_time) X(quest_anim_speed) X(quest_inc)                       \
  X(speech_bubble_type) X(speech_bubble_time) X(speech_bubble_base_speed) X(speech_bubble_speed)    \
  X(speech_bubble_inc) X(speech_bubble_delay) X(speech_bubble_text) X(speech_bubble_button)         \
  X(speech_bubble_second_button) X(speech_bubble_width) X(speech_bubble_height) X(speech_bubble_item) \
  X(speech_bubble_item_type) X(speech_bubble_owner) X(shadows) X(shadow_time) X(shadow_speed)       \
  X(max_shadow_time) X(shadow_state) X(log_pos) X(draw_log) X(draw_end) X(mainmenu_story_push)      \
  X(pc_item_menu) X(save_icon_active) X(save_icon_countdown_def) X(save_icon_countdown)             \
  X(save_icon_alpha) X(save_icon_checkpoint) X(saving_cooldown_def) X(saving_cooldown)              \
  X(options_pending) X(save_icon_failed)                                                           \
  X(menu_nameplate_str) X(menu_nameplate_str_next) X(menu_nameplate_tween) X(menu_nameplate_x)      \
  X(menu_nameplate_y) X(lb_req) X(lb_upload_ID) X(lb_submitting_time) X(lb_submitting_error)        \
  X(lb_msg) X(lb_msg_bump) X(lb_msg_decay) X(lb_loading_time)                                       \
  X(item_spawn_hud_on) X(item_spawn_start_count) X(item_spawn_current_selection_pos)                \
  X(item_spawn_current_item) X(item_spawn_down) X(item_spawn_up) X(item_spawn_now)
// Declares names and nothing more. A field added to the list also needs its own assignment in the
// Create event, unlike one added to GP_FIELDS.
CONTROL_FIELDS(CONTROL_FIELD)
#undef CONTROL_FIELDS

// The gamepad cursor's fields that hold one plain value (number or truth) after Create.
#define GP_FIELDS(X)                                                                                \
  X(gp_current_btn, -1) X(gp_backup_btn, -1) X(gp_R_backup_btn, -1) X(gp_LR_held_timer, 0)           \
  X(gp_map_backup_x, -1) X(gp_map_backup_y, -1) X(gp_reticle_glow_timer, 0) X(gp_def_glow_timer, 0)  \
  X(gp_in_dialogue, false) X(gp_invisible_frames_max, 30) X(gp_invisible_frames, 30)                \
  X(gp_was_paused, false) X(gp_map_started, false) X(gp_map_generated, false)                       \
  X(gp_map_is_generating, false) X(gp_map_centering_countdown, 5)                                   \
  X(gp_battle_previous_dice_drafted, -1) X(gp_battle_draft_ended, false) X(gp_dir_held_time, 0)     \
  X(gp_die_grabbed, false) X(gp_die_OG, -1) X(gp_die_OG_nest, -1) X(gp_die_target, -1)              \
  X(gp_battle_first_consumable, -1) X(gp_cursor_area, -1) X(gp_cursor_select, -1)                   \
  X(gp_cursor_extra, -1) X(gp_idle_timer_def, -30) X(gp_idle_timer, -30) X(gp_idle_timer_dur, 60)   \
  X(gp_shop_y, -1) X(gp_shop_y_dest, -1) X(gp_shop_lerping, false) X(gp_shop_lerp_factor, 4)        \
  X(gp_shop_dir, 0) X(gp_shop_large_gap, false) X(gp_town_grid_x, 1) X(gp_town_grid_y, 1)           \
  X(gp_axis_lock, 0) X(gp_cursor_cooldown, 0) X(gp_cursor_cooldown_def, 3)                          \
  X(gp_shuriken_autorelease_countdown_def, 3) X(gp_shuriken_autorelease_countdown, 3)               \
  X(gp_battle_last_wound, -1) X(gp_battle_last_die, -1) X(gp_battle_last_die_enabled, false)        \
  X(gp_hover_id, -1) X(gp_hover_dur, 15) X(gp_hover_time, 0) X(gp_map_cam_x_prev, -1)               \
  X(gp_map_cam_y_prev, -1) X(gp_map_cam_x, 0) X(gp_map_cam_y, 0) X(gp_map_cam_xdest, 0)             \
  X(gp_map_cam_ydest, 0) X(gp_map_x_onscreen, -1) X(gp_map_y_onscreen, -1) X(gp_map_held_dur, 30)   \
  X(gp_map_held_time, 0) X(gp_map_cooldown_def, 4) X(gp_map_cooldown, 0) X(gp_map_bar_cooldown, 0)  \
  X(gp_map_yshift, -14) X(gp_map_should_center, false) X(gp_map_lock_cursor, false)                 \
  X(gp_map_cursor_mult, 1) X(gp_bottom_bar_visible, false) X(gp_loot_all_selected, -1)              \
  X(gp_btn_autohover, -1) X(gp_hold_down_to_enter_abilities, false) X(gp_latest_shop_item, -1)      \
  X(gp_lb_latest_char, -1) X(gp_end_reached_enabled, true) X(gp_end_reached, false)                 \
  X(gp_end_reached_hold_only, false) X(gp_end_reached_xshift, 0) X(gp_end_reached_yshift, 0)        \
  X(gp_end_reached_mult, 2) X(gp_end_reached_rate, 0.25) X(gp_end_reached_timer, -1)
#define GP_NAME(name, value) KV_VARIABLE(name);
GP_FIELDS(GP_NAME)
#undef GP_NAME
KV_VARIABLE(gp_reticle_bounds);
KV_VARIABLE(gp_reticle_bounds_dest);
KV_VARIABLE(gp_battle_menu_items);
KV_VARIABLE(gp_battle_menu_extra);
KV_VARIABLE(gp_town_grid);
KV_VARIABLE(gp_battle_last_dice_placed);
// Declared apart from GP_FIELDS because its starting value is read from a global; the six above it
// hold arrays.
KV_VARIABLE(gp_glow_color);

namespace {

constexpr int32_t kSpawnerLastLine = 11;
// Column of an item's row whose value item_spawn_now compares with kRingSlot to choose the
// container.
constexpr int32_t kRarityColumn = 7;
constexpr int32_t kRingSlot = 11;
using namespace assets;

// Both switches must be on: the controller's own and the global one. The first is read through
// self, so the caller has to run as the controller, which the binding in Create provides.
bool SpawnerOn(ksl::Context& ksl) {
  return ksl.self[v_item_spawn_hud_on].Get().Truth() && ksl.global[v_DIP_item_spawn].Get().Truth();
}

}  // namespace

// Moves one item down. The limit is tested on the current item, not on the cursor line, because
// the drawn list passes over empty rows and a line number alone does not tell which row it shows.
// With 100 rows, item 98 may still move on and item 99 may not.
KV_LAMBDA(item_spawn_down) {
  if (!SpawnerOn(ksl)) return ksl::Value();
  const ksl::Value last = ksl.Call(f_array_length, ksl.global[v_g_data].Get()) - ksl::Value(1);
  if (!(ksl.self[v_item_spawn_current_item].Get() < last)) return ksl::Value();
  if (ksl.self[v_item_spawn_current_selection_pos].Get() < ksl::Value(kSpawnerLastLine)) {
    ksl.self[v_item_spawn_current_selection_pos] += 1;
  } else {
    ksl.self[v_item_spawn_start_count] += 1;
  }
  return ksl::Value();
}

KV_LAMBDA(item_spawn_up) {
  if (!SpawnerOn(ksl)) return ksl::Value();
  if (ksl.self[v_item_spawn_current_selection_pos].Get() > ksl::Value(0)) {
    ksl.self[v_item_spawn_current_selection_pos] -= 1;
  } else if (ksl.self[v_item_spawn_start_count].Get() > ksl::Value(0)) {
    ksl.self[v_item_spawn_start_count] -= 1;
  }
  return ksl::Value();
}

// Puts the current item into the bag of the current hero class. It takes the row that the list
// drawing stored last, so the cursor and scroll position are not consulted here.
KV_LAMBDA(item_spawn_now) {
  if (!SpawnerOn(ksl)) return ksl::Value();
  const ksl::Value item = ksl.self[v_item_spawn_current_item].Get();
  ksl.Call(f_show_debug_message, ksl::Value("item added to bag---") + ksl.Call(f_string, item));
  // The item is used directly as an index, so it must name a row that has at least eight columns.
  const ksl::Value slot = ksl.global[v_g_data][item.Int()][kRarityColumn].Get();
  // Set before inv_push, so the push runs with rarity 3. The former value is not put back, and
  // later readers find 3 as well.
  ksl.global[v_g_current_rarity] = 3;
  const ksl::Value hero = ksl.global[v_g_character_class].Get();
  // For hero class 1 a ring goes to container 7 and other items to container 3.
  const ksl::Value container = hero + ksl::Value(slot == ksl::Value(kRingSlot) ? 6 : 2);
  ksl.Call(ksl_Script_inv_push, container, item);
  ksl.Call(ksl_Script_sound_play, kSoundPickUp);
  return ksl::Value();
}

// Mostly independent assignments, but a few lines read a field or a global, and those need their
// source set first.
KV_OBJECT_EVENT(obj_control, Create, 0) {
  // With -1 there is no surface yet; the Draw event tests surface_exists before it draws one.
  ksl.global[v_g_shop_surface] = -1;
  ksl.global[v_g_shop_btn_surface] = -1;
  auto& s = ksl.self;

  s[v_max_buff_time] = 11;
  s[v_tooltip_decay] = false;
  s[v_max_die_picked_time] = 10;
  s[v_max_stat_icon_time] = 9;
  s[v_max_status_time] = 3;
  s[v_max_chest_lock_time] = 12;
  s[v_gold_buff_time] = 0;
  s[v_key_bump] = 0;
  // The Draw event counts this down by one per frame and lifts the building level text by the same
  // number, so 0 is the resting position.
  s[v_level_buff_time] = 0;
  s[v_stamina_glow] = 0;
  s[v_battle_wound_glow_a] = 0;
  s[v_battle_wound_glow_time] = -1;
  s[v_battle_wound_glow_time_dur] = 40;
  s[v_voracity_ping_time] = 0;
  s[v_voracity_ping_time_speed] = 3;
  // 3 * 7 = 21 steps. The banner divides the running time by the speed, so it goes through frames
  // 0 to 6 and shows each for three steps.
  s[v_voracity_max_ping_time] = s[v_voracity_ping_time_speed] * ksl::Value(7);
  // Starts at 0, so the first ping plays at once; after a full cycle the banner loads the 100 from
  // the next field.
  s[v_voracity_ping_pause] = 0;
  s[v_voracity_ping_max_pause] = 100;

  // The Draw GUI event draws the shutters, the fade and the flash while their time is above 0, so
  // all three start out invisible.
  s[v_shutters_time] = 0;
  s[v_shutters_speed] = 0.035;
  s[v_shutters_inc] = 1;
  s[v_shutters_room] = -1;
  s[v_shutters_dialog] = -1;
  s[v_fade_time] = 0;
  s[v_fade_speed] = 0.02;
  s[v_fade_skip] = 0;
  s[v_fade_inc] = 1;
  // A value other than 0 also makes the Draw GUI event show the caption while the fade is visible.
  s[v_fade_delay] = 0;
  s[v_fade_text] = "";
  s[v_flash_time] = 0;
  s[v_flash_speed] = 0.03;

  s[v_quest_time] = 0;
  s[v_quest_anim_speed] = 0.1;
  s[v_quest_inc] = 1;

  s[v_speech_bubble_type] = 3;
  s[v_speech_bubble_time] = 0;
  s[v_speech_bubble_base_speed] = 0.08;
  // Starts equal to the base speed, 0.08, but as a field of its own that can change while the base
  // stays.
  s[v_speech_bubble_speed] = s[v_speech_bubble_base_speed].Get();
  s[v_speech_bubble_inc] = 0;
  s[v_speech_bubble_delay] = 0;
  s[v_speech_bubble_text] = "";
  s[v_speech_bubble_button] = -1;
  s[v_speech_bubble_second_button] = -1;
  s[v_speech_bubble_width] = 0;
  s[v_speech_bubble_height] = 0;
  s[v_speech_bubble_item] = -1;
  s[v_speech_bubble_item_type] = 0;
  s[v_speech_bubble_owner] = 33;

  s[v_shadows] = -1;
  s[v_shadow_time] = 0;
  s[v_shadow_speed] = 2;
  // 12 * 2 = 24, from the speed set one line earlier. Changing the speed changes this limit too.
  s[v_max_shadow_time] = ksl::Value(12) * s[v_shadow_speed];
  s[v_shadow_state] = 0;

  s[v_log_pos] = 0;
  s[v_draw_log] = false;
  s[v_draw_end] = true;
  s[v_mainmenu_story_push] = -2;
  s[v_pc_item_menu] = false;
  s[v_save_icon_active] = false;
  s[v_save_icon_countdown_def] = 90;
  s[v_save_icon_countdown] = 0;
  s[v_save_icon_alpha] = 0;
  s[v_save_icon_checkpoint] = false;
  s[v_save_icon_failed] = false;  // the last write failed: the icon says so
  s[v_saving_cooldown_def] = 240;
  s[v_saving_cooldown] = 0;
  s[v_options_pending] = false;
  s[v_menu_nameplate_str] = "";
  s[v_menu_nameplate_str_next] = "";
  s[v_menu_nameplate_tween] = 0;
  s[v_menu_nameplate_x] = 26;
  s[v_menu_nameplate_y] = 19;

  s[v_lb_req] = -1;
  s[v_lb_upload_ID] = -1;
  s[v_lb_submitting_time] = 0;
  s[v_lb_submitting_error] = false;
  s[v_lb_msg] = "";
  s[v_lb_msg_bump] = 0;
  // At 0 the leaderboard message is not drawn, whatever lb_msg holds.
  s[v_lb_msg_decay] = 0;
  s[v_lb_loading_time] = 0;

// Pastes the v_ prefix onto the name, so X(gp_hover_dur, 15) becomes s[v_gp_hover_dur] = 15. It
// relies on the local s declared above, so the expansion has to stay inside this event.
#define GP_SET(name, value) s[v_##name] = value;
  GP_FIELDS(GP_SET)
#undef GP_SET
  s[v_gp_reticle_bounds] = ksl.Call(f_array_create, 4, 0);
  // A separate array_create call, so the bounds and their destination are two arrays and can hold
  // different values.
  s[v_gp_reticle_bounds_dest] = ksl.Call(f_array_create, 4, 0);
  s[v_gp_battle_menu_items] = ksl.Call(f_array_create, 0);
  s[v_gp_battle_menu_extra] = ksl.Call(f_array_create, 0);
  s[v_gp_battle_last_dice_placed] = ksl.Call(f_array_create, 4, 0);
  // Two rows of their own, so that a write into one leaves the other as it was.
  s[v_gp_town_grid] = ksl.Call(f_array_create, 2, 0);
  // Replaces the two zeros with rows of three cells, each -1. The grid position set through
  // GP_FIELDS starts at 1, 1, which lies inside this 2 by 3 grid.
  for (int32_t row = 0; row < 2; ++row) s[v_gp_town_grid][row] = ksl.Call(f_array_create, 3, -1);
  // Read once, here: g_cc_yellow must already hold its colour when the controller is created.
  s[v_gp_glow_color] = ksl.global[v_g_cc_yellow].Get();

  // While this is false the list is not drawn and the three methods return without doing anything.
  s[v_item_spawn_hud_on] = false;
  s[v_item_spawn_start_count] = 0;
  s[v_item_spawn_current_selection_pos] = 0;
  // Stays 0 until the list is first drawn, which stores the row under the cursor.
  s[v_item_spawn_current_item] = 0;
  // Bound to the controller, so that self inside the method is the controller no matter which
  // instance makes the call.
  s[v_item_spawn_down] = ksl.Method(item_spawn_down, s.Object());
  s[v_item_spawn_up] = ksl.Method(item_spawn_up, s.Object());
  s[v_item_spawn_now] = ksl.Method(item_spawn_now, s.Object());
}
