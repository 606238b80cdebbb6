// Least stand-ins of the battle rules functions that the collection file `tq_bgm_functions`
// declares, until this area is built: each records its call and answers undefined; the area's
// issue replaces each line with the function's body in place.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(debuff_push);
KV_STAND_IN(debuff_apply);
KV_STAND_IN(begin_passives_showcase);
KV_STAND_IN(draw_hero_gem);
KV_STAND_IN(set_icon_shine);

// Stand-ins of the character stats that the item scripts call.
KV_STAND_IN(set_char_stats);
KV_STAND_IN(get_char_stats);
// Stand-in of the character choice that a new game makes.
KV_STAND_IN(select_character);
