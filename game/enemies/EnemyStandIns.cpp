// Least stand-ins of the enemy functions that the start selector and the debug overlays call,
// until this area is built: each records its call and answers undefined; the area's issue
// replaces each line with the function's body in place.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(get_enemy_name);
KV_STAND_IN(get_attack_data);
KV_STAND_IN(scr_get_attack_loc_code);
