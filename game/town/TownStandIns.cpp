// Least stand-ins of the town, shop and quests functions that the collection file `tq_bgm_functions`
// declares, until this area is built: each records its call and answers undefined; the area's
// issue replaces each line with the function's body in place.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(get_building_corrupted);
KV_STAND_IN(draw_intro_town);
KV_STAND_IN(texture_load);

// The building windows, which a new game and map testing open.
KV_STAND_IN(toggle_building);
// The town state a return to town enters (the town room's start).
KV_STAND_IN(town_start);

// The shop's layer surface and the journal button's quest notice, which the buttons draw.
KV_STAND_IN(shop_surface_init);
KV_STAND_IN(hide_quest_notification);
// The shop, bank and smith windows' list: names, scrolling and re-laying.
KV_STAND_IN(get_shop_name);
KV_STAND_IN(scroll_shop);
KV_STAND_IN(shop_update);
