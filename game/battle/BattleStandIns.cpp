// Least stand-ins of the end-of-turn clearing of the board and of the battle rules the dice call,
// until those areas are built: each records its call and answers undefined; the area's issue
// replaces each line with the function's body in place.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(clear_board);

// The end of a trade with the greed merchant.
KV_STAND_IN(close_greed_menu);

// The pause before the draft queue's next entry, and the start of a new draft, that the dice
// ask for.
KV_STAND_IN(set_draft_time);
KV_STAND_IN(new_draft);
