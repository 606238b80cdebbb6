// Least stand-ins of the neighbouring item and floor functions that the item scripts call, until
// their areas are built: each records its call and answers undefined; the owning issue replaces
// each line with the function's body in place.
#include "runtime/Files/Code/KSL.h"

// The torch light of the dungeon floor.
KV_STAND_IN(toggle_torch);
// The effect of a usable item.
KV_STAND_IN(use_item);
// The chest challenge's win: the chest opens and the battle ends.
KV_STAND_IN(unlock_chest);
