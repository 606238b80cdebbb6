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
// The one-shot effect at a place, and the anchor of a combatant's effects.
KV_STAND_IN(vfx_create);
KV_STAND_IN(get_character_x);
KV_STAND_IN(get_character_y);
