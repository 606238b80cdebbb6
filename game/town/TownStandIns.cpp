// Least stand-ins of the town, shop and quests functions that the collection file `tq_bgm_functions`
// declares, until this area is built: each records its call and answers undefined; the area's
// issue replaces each line with the function's body in place.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(get_building_corrupted);
KV_STAND_IN(draw_intro_town);
KV_STAND_IN(texture_load);
KV_STAND_IN(advance_finale_progression);

// Stand-in of the story chapter that the gold rule reads.
KV_STAND_IN(get_chapter);

// Stand-ins of the town functions that a new game and map testing call.
KV_STAND_IN(apply_town_upgrades);
KV_STAND_IN(return_to_town);
KV_STAND_IN(toggle_building);
