// obj_bg, User event 10: the reset of all scene state, at creation and at every Room Start. The
// surfaces are only forgotten here (Room End frees them). The parallax tables are not touched.
#include "game/scenes/Scene.h"
#include "game/setup/SetupValues.h"

KV_GLOBAL(DIP_battle_cam_enabled);
KV_GLOBAL(g_tutorial_progression);
KV_FUNCTION(array_create);

// Each field list below is expanded twice. Here BG_FIELD drops the value and declares the name; in
// the event BG_ASSIGN stores the value. One X(name, value) entry therefore both declares a field
// and resets it.
#define BG_FIELD(name, value) KV_VARIABLE(name);
// The fields that take one plain value, in the reset's order, group by group.
#define BG_CAMERA_FIELDS(X)                                                                     \
  X(bg_focus_side, 0) X(bg_focus_player_mult, 0.75) X(bg_x, 0) X(bg_y, 0) X(bg_xreal, 0)          \
  X(bg_xdest, 0) X(bg_ydest, 0) X(bg_yspd, 0) X(bg_debug, 0) X(bg_fx, 0) X(bg_menu_dim, 0)
#define BG_LOGO_FIELDS(X) \
  X(bg_logo_alpha, 0) X(bg_logo_state, 0) X(bg_logo_shake_def, 50) X(bg_logo_shake, 0) X(bg_logo_glow, 0)
#define BG_FOREGROUND_FIELDS(X) X(fg_mode, false) X(fg_is_drawing, false) X(fg_at_layer, 0)
// atk_bright starts at 1 because DrawPlainLayer lays black over the foreground layers at 1 -
// atk_bright, so 1 adds no darkening.
#define BG_ATTACK_FIELDS(X)                                                                      \
  X(atk_shake_power, 0) X(atk_shake_dur, 0) X(atk_shake_countdown, 0) X(atk_bright, 1)           \
  X(atk_bright_dest, 1) X(atk_bright_spd, 0.025)
#define BG_TINT_FIELDS(X)                                                                        \
  X(buf_alpha_spd, 0.05) X(buf_col, 0) X(buf_col2, 0) X(buf_caster, 0) X(buf_caster_xshift, 0)   \
  X(buf_timer, 0) X(buf_debuff, false)
#define BG_PARTICLE_FIELDS(X)                                                                    \
  X(prt_dur, 0) X(prt_timer, 0) X(prt_type, 0) X(prt_xmin, 0) X(prt_xmax, 0) X(prt_ymin, 0)      \
  X(prt_ymax, 0) X(prt_hspd_max, 0) X(prt_vspd_max, 0) X(prt_dir, 1) X(prt_alpha, 0)             \
  X(prt_alpha_spd, 0.05) X(prt_count, 16)
#define BG_HFX_FIELDS(X)                                                                         \
  X(hfx_col1, 0) X(hfx_col2, 0) X(hfx_dur, 30) X(hfx_sep, 0) X(hfx_reverse, 0) X(hfx_grav, 0)    \
  X(hfx_trail, 0) X(hfx_tween, -1)
// DrawBattleMist adds mist_rate / 60 to mist_time on each run. Against "greed" the rate can climb
// by 0.05 at a time from 1 towards 4, about 60 steps, and this reset takes it back to 1.
#define BG_LATE_FIELDS(X)                                                                        \
  X(gate_current_frame, 0) X(gate_current_tick, 0) X(gate_dim_str, 0) X(gate_dim_time, 0)        \
  X(victory_spoils_yshift, -40) X(mist_time, 0) X(mist_rate, 1)
BG_CAMERA_FIELDS(BG_FIELD)
BG_LOGO_FIELDS(BG_FIELD)
BG_FOREGROUND_FIELDS(BG_FIELD)
BG_ATTACK_FIELDS(BG_FIELD)
BG_TINT_FIELDS(BG_FIELD)
BG_PARTICLE_FIELDS(BG_FIELD)
BG_HFX_FIELDS(BG_FIELD)
BG_LATE_FIELDS(BG_FIELD)
#undef BG_FIELD

KV_VARIABLE(ext_bg_enabled);
KV_VARIABLE(ext_bg);
KV_VARIABLE(bg_pan_enabled);
KV_VARIABLE(bg_yreal);
KV_VARIABLE(bg_logo_frame);
KV_VARIABLE(bg_logo_wait);
KV_VARIABLE(surf_bg);
KV_VARIABLE(surf_layer);
KV_VARIABLE(surf_layer_redraw_cooldown);
KV_VARIABLE(buf_alpha_def);
KV_VARIABLE(buf_alpha);
KV_VARIABLE(buf_alpha_dest);
KV_VARIABLE(prt_x);
KV_VARIABLE(prt_y);
KV_VARIABLE(prt_hsp);
KV_VARIABLE(prt_vsp);
KV_VARIABLE(prt_a);
KV_VARIABLE(hfx_count_max);
KV_VARIABLE(hfx_count);
KV_VARIABLE(hfx_xstart);
KV_VARIABLE(hfx_ystart);
KV_VARIABLE(hfx_xend);
KV_VARIABLE(hfx_yend);
KV_VARIABLE(shard_trail_count);
KV_VARIABLE(shard_zoom);
KV_VARIABLE(shard_x);
KV_VARIABLE(shard_y);
KV_VARIABLE(shard_type);
KV_VARIABLE(shard_trail_cur);
KV_VARIABLE(shard_z);

namespace {

// Needs a context named ksl in scope. The semicolon is part of the macro, so the list expansions
// in the event carry none.
#define BG_ASSIGN(name, value) ksl.self[v_##name] = ksl::Value(value);

ksl::Value Filled(ksl::Context& ksl, const ksl::Value& count, double value) {
  return ksl.Call(f_array_create, count, value);
}

ksl::Value Array(ksl::Context& ksl, std::initializer_list<ksl::Value> values) {
  return setup::NewArray(ksl, f_array_create, values);
}

}  // namespace

// Create raises this event last, after setting bg_yreal to 0, since one path through here leaves
// that field unwritten.
KV_OBJECT_EVENT(obj_bg, Other, 20) {
  const ksl::Value tutorial = ksl.global[v_g_tutorial_progression].Get();
  const int32_t room = scenes::CurrentRoom();

  // While this is false, a layer pass that gets as far as testing it zeroes the camera's real and
  // target positions and draws no layers.
  ksl.self[v_ext_bg_enabled] = false;
  ksl.self[v_ext_bg] = 251;
  ksl.self[v_bg_pan_enabled] = ksl.global[v_DIP_battle_cam_enabled].Get();
  // bg_yspd has to return to 0: RunEndScene takes 0.5 from it per frame and copies it to the
  // camera height, giving -0.5, -1, -1.5 from a fresh start.
  BG_CAMERA_FIELDS(BG_ASSIGN)
  BG_LOGO_FIELDS(BG_ASSIGN)
  ksl.self[v_bg_logo_frame] = Filled(ksl, 5, 0);
  ksl.self[v_bg_logo_wait] = Array(ksl, {0, 75, 140, 165, 100});
  BG_FOREGROUND_FIELDS(BG_ASSIGN)
  if (room == scenes::kRoomMenu) ksl.self[v_bg_yreal] = -500;

  // No surface has the handle -1, so surface_exists fails and DrawSceneIntoSurface creates one
  // when it is next needed.
  ksl.self[v_surf_bg] = -1;
  ksl.self[v_surf_layer] = Array(ksl, {-1, -1});
  // Both counters start equal. With a redraw period of 2, the first StepCacheCounters run sets
  // both to 2, then raises the second to 3, which staggers the redraws.
  ksl.self[v_surf_layer_redraw_cooldown] = Array(ksl, {0, 0});

  BG_ATTACK_FIELDS(BG_ASSIGN)
  ksl.self[v_buf_alpha_def] = -1;
  // Both alphas read the default back, so changing the -1 above moves all three together.
  ksl.self[v_buf_alpha] = ksl.self[v_buf_alpha_def].Get();
  ksl.self[v_buf_alpha_dest] = ksl.self[v_buf_alpha_def].Get();
  BG_TINT_FIELDS(BG_ASSIGN)

  BG_PARTICLE_FIELDS(BG_ASSIGN)
  const ksl::Value particles = ksl.self[v_prt_count].Get();
  // The arrays take their length from prt_count, so the particle list must be expanded first; it
  // gives each 16 entries.
  for (const ksl::Name* field : {&v_prt_x, &v_prt_y, &v_prt_hsp, &v_prt_vsp, &v_prt_a}) {
    ksl.self[*field] = Filled(ksl, particles, 0);
  }
  ksl.self[v_hfx_count_max] = 80;
  ksl.self[v_hfx_count] = ksl.self[v_hfx_count_max].Get();
  BG_HFX_FIELDS(BG_ASSIGN)
  const ksl::Value streaks = ksl.self[v_hfx_count].Get();
  // Sized by hfx_count, which was just set to the maximum, so each array holds 80 entries.
  for (const ksl::Name* field : {&v_hfx_xstart, &v_hfx_ystart, &v_hfx_xend, &v_hfx_yend}) {
    ksl.self[*field] = Filled(ksl, streaks, 0);
  }
  ksl.self[v_shard_trail_count] = 8;
  ksl.self[v_shard_zoom] = 1;
  // 8 trail entries times 4 makes 32 slots in each shard array.
  const ksl::Value shards = ksl.self[v_shard_trail_count] * ksl::Value(4);
  for (const ksl::Name* field : {&v_shard_x, &v_shard_y, &v_shard_type, &v_shard_trail_cur}) {
    ksl.self[*field] = Filled(ksl, shards, 0);
  }
  ksl.self[v_shard_z] = Filled(ksl, shards, -1);

  BG_LATE_FIELDS(BG_ASSIGN)
  // The tutorial's first step keeps the camera height it had (the main menu's start excepted).
  if (tutorial != ksl::Value(1)) {
    // At tutorial step 1 this is skipped: the menu still gets -500 from the earlier assignment,
    // and other rooms keep the old height.
    ksl.self[v_bg_yreal] = room == scenes::kRoomSpoils ? 0 : room == scenes::kRoomMenu ? -500 : -90;
  }
}
#undef BG_ASSIGN
