// The game's collection file: its body declares the 102 functions the file holds, in the file's
// order, as method values of the global struct (most belong to other areas, which define them).
// `string_split` is bound by assignment to the global variable: the game's own text splitter, which
// code reaches as a value; calls by name keep reaching the built-in of that name.
// The file's one function of this area, `tracem`, traces the mouse position.
#include "runtime/Files/Code/KSL.h"

#define KV_COLLECTION_FUNCTIONS(X, ASSIGNED) \
  X(save_options) \
  X(save_datapoint) \
  X(load_datapoint) \
  X(get_save_method) \
  X(set_save_previews) \
  ASSIGNED(string_split) \
  X(text_linebreak) \
  X(get_cont_text) \
  X(get_cont_typeset) \
  X(draw_cont_icon) \
  X(draw_nameplate) \
  X(dialog_thud) \
  X(dialog_smack) \
  X(dialog_flinch) \
  X(dialog_shudder) \
  X(dialog_flash) \
  X(debuff_push) \
  X(debuff_apply) \
  X(spawn_buff_num) \
  X(spawn_damage_num) \
  X(set_screenshake) \
  X(set_particles) \
  X(draw_attack_fx) \
  X(hfx_set) \
  X(hfx_draw) \
  X(get_shadow_yshift) \
  X(sprite_get_ease) \
  X(hidot_set) \
  X(hidot_reset) \
  X(hicircle_set) \
  X(hicircle_reset) \
  X(draw_shard_fx) \
  X(draw_ailment_fx) \
  X(tracem) \
  X(ease_out_quad) \
  X(ease_in_quad) \
  X(ease_out_cubic) \
  X(sound_stop) \
  X(get_sec) \
  X(get_building_corrupted) \
  X(draw_intro_town) \
  X(texture_load) \
  X(bgm_bookmark_clear) \
  X(bgm_bookmark_set) \
  X(bgm_fanfare_play) \
  X(bgm_get_pos) \
  X(bgm_play) \
  X(bgm_play_once) \
  X(bgm_queue) \
  X(bgm_set_fade) \
  X(bgm_set_volume) \
  X(bgm_stop) \
  X(bgm_suppress) \
  X(bgmh_audio_init) \
  X(bgmh_check_open_finished) \
  X(bgmh_exists) \
  X(bgmh_get_temp_volume) \
  X(bgmh_is_faded_out) \
  X(bgmh_is_playing) \
  X(bgmh_set_gain) \
  X(bgmh_sys_play) \
  X(bgmh_sys_play_once) \
  X(bgmh_sys_stop) \
  X(bgmh_get_mus_town) \
  X(gp_reticle_set_target) \
  X(gp_get_bbox_center_x) \
  X(gp_get_bbox_center_y) \
  X(gp_is_obj_onscreen) \
  X(gp_is_valid_btn) \
  X(gp_find_btn_direction) \
  X(gp_get_reticle_bounds) \
  X(gp_clamp_reticle_bounds) \
  X(gp_is_direction_valid) \
  X(gp_get_current_battle_area) \
  X(gp_get_area_obj_list) \
  X(gp_get_area_extra_list) \
  X(gp_battle_init_vars) \
  X(gp_find_dice_placed_item) \
  X(gp_find_hidden_shop_item) \
  X(gp_town_init_vars) \
  X(gp_is_angle_valid) \
  X(gp_mouseover_suppress_sfx) \
  X(gp_handle_map_panning) \
  X(gp_map_reset_cursor_pos) \
  X(input) \
  X(input_pressed) \
  X(input_released) \
  X(options_active) \
  X(draw_options_labels) \
  X(advance_finale_progression) \
  X(begin_passives_showcase) \
  X(draw_hero_gem) \
  X(set_icon_shine) \
  X(draw_submenu_names) \
  X(adjust_journal_btn_width) \
  X(modn) \
  X(stt_init) \
  X(stt_ok) \
  X(lang_ok) \
  X(diff_ok) \
  X(bgm_save_ini) \
  X(bgm_open_ini)

#define KV_DECLARE_COLLECTED(name) \
  KV_DECLARE_SCRIPT(name);         \
  KV_GLOBAL(name);
KV_COLLECTION_FUNCTIONS(KV_DECLARE_COLLECTED, KV_DECLARE_COLLECTED)
#undef KV_DECLARE_COLLECTED

KV_VARIABLE(mouse_x);
KV_VARIABLE(mouse_y);
KV_FUNCTION(string);

// tracem(): trace("[" + string(get_sec()) + "] MOUSEPOS", mouse_x, mouse_y);
KV_DECLARE_SCRIPT(trace);
KV_SCRIPT(tracem) {
  ksl::Value when = ksl::Value("[") + ksl.Call(f_string, ksl.Call(ksl_Script_get_sec)) + ksl::Value("] MOUSEPOS");
  return ksl.Call(ksl_Script_trace, when, ksl::BuiltInVariable(v_mouse_x), ksl::BuiltInVariable(v_mouse_y));
}

KV_GLOBAL_SCRIPT(tq_bgm_functions) {
  KVObjectBase* self = ksl.self.Object();
#define KV_BIND_COLLECTED(name) ksl.self[v_##name] = ksl.Method(ksl_Script_##name, self);
// string_split = function ... : the assignment form, through the global struct.
#define KV_ASSIGN_COLLECTED(name) ksl.global[v_##name] = ksl.Method(ksl_Script_##name, self);
  KV_COLLECTION_FUNCTIONS(KV_BIND_COLLECTED, KV_ASSIGN_COLLECTED)
#undef KV_ASSIGN_COLLECTED
#undef KV_BIND_COLLECTED
  return ksl::Value();
}
