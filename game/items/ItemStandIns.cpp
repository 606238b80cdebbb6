// Least stand-ins of the neighbouring item and floor functions that the item scripts call, until
// their areas are built: each records its call and answers undefined; the owning issue replaces
// each line with the function's body in place.
#include "runtime/Files/Code/KSL.h"

// Counting and equipment checks of the current character's containers.
KV_STAND_IN(inv_count);
KV_STAND_IN(toggle_armor);
// The torch light of the dungeon floor.
KV_STAND_IN(toggle_torch);
// The animation of a die (dice and battle HUD).
KV_STAND_IN(die_anim);
// The starting item of a character whose bag is empty.
KV_STAND_IN(inv_push_starting_weapon);
// The wear of the hero's gem when it takes effect.
KV_STAND_IN(decrease_gem_dur);
// A random item that may drop (the greed's trade offer draws three).
KV_STAND_IN(generate_item_drop);
