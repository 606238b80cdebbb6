// Least stand-ins of the game effects and particles functions that the collection file `tq_bgm_functions`
// declares, until this area is built: each records its call and answers undefined; the area's
// issue replaces each line with the function's body in place.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(spawn_buff_num);
KV_STAND_IN(spawn_damage_num);
KV_STAND_IN(set_screenshake);
KV_STAND_IN(set_particles);
KV_STAND_IN(draw_attack_fx);
KV_STAND_IN(hfx_set);
KV_STAND_IN(hfx_draw);
KV_STAND_IN(get_shadow_yshift);
KV_STAND_IN(sprite_get_ease);
KV_STAND_IN(hidot_set);
KV_STAND_IN(hidot_reset);
KV_STAND_IN(hicircle_set);
KV_STAND_IN(hicircle_reset);
KV_STAND_IN(draw_shard_fx);
KV_STAND_IN(draw_ailment_fx);
KV_STAND_IN(ease_out_quad);
KV_STAND_IN(ease_in_quad);
KV_STAND_IN(ease_out_cubic);
// The one-shot effect at a place, and the x anchor of a combatant's effects.
KV_STAND_IN(vfx_create);
KV_STAND_IN(get_character_x);
// A flying die effect from a point (the greed merchant's payment).
KV_STAND_IN(dice_vfx_spawn_from_pos);

// The screen fade and flash are run by the controller; starting one writes its fields there.
KV_VARIABLE(fade_time);
KV_VARIABLE(fade_speed);
KV_VARIABLE(fade_inc);
KV_VARIABLE(fade_skip);
KV_VARIABLE(flash_time);
KV_VARIABLE(flash_speed);

KV_SCRIPT(screen_fade) {
  ksl::LogCall("screen_fade", args);
  ksl.With(76, [&] {
    ksl.self[v_fade_time] = ksl.self[v_fade_speed].Get();
    ksl.self[v_fade_inc] = 1;
    ksl.self[v_fade_skip] = 0;
  });
  return ksl::Value();
}

KV_SCRIPT(screen_flash) {
  ksl::LogCall("screen_flash", args);
  ksl.With(76, [&] { ksl.self[v_flash_time] = ksl.self[v_flash_speed].Get(); });
  return ksl::Value();
}
