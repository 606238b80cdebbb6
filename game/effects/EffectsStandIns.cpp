// Least stand-ins of the game effects and particles functions that the collection file `tq_bgm_functions`
// declares, until this area is built: each records its call and answers undefined; the area's
// issue replaces each line with the function's body in place.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(set_particles);
KV_STAND_IN(draw_attack_fx);
KV_STAND_IN(hfx_set);
KV_STAND_IN(hfx_draw);
KV_STAND_IN(draw_shard_fx);
KV_STAND_IN(draw_ailment_fx);
