// Least stand-ins of the dice (dice and battle HUD) that the battle rules make, place and take
// away, and of the end-of-turn clearing of the board, until those areas are built: each records
// its call and answers undefined; the area's issue replaces each line with the function's body in
// place.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(die_spawn);
KV_STAND_IN(die_add);
KV_STAND_IN(die_delete);
KV_STAND_IN(die_get_x);
KV_STAND_IN(clear_board);

// The roll of the dice.
KV_STAND_IN(roll_dice);

// The dice of a side that are not anchored, and the end of a trade with the greed merchant.
KV_STAND_IN(dice_count);
KV_STAND_IN(close_greed_menu);
