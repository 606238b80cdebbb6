// Least stand-ins of the enemy AI functions that the battle rules call, until that part of this
// area is built: each records its call and answers undefined.
#include "runtime/Files/Code/KSL.h"

// The enemy's stamina and aim, re-thought when a stat changes during a draft.
KV_STAND_IN(AI_use_stamina);
KV_STAND_IN(AI_aim);
// The enemy's abilities, and its death when its wounds reach its lives.
KV_STAND_IN(enemy_has_ability);
KV_STAND_IN(AI_die);
// The enemy's discard of a die when its stun lands.
KV_STAND_IN(AI_discard_die);
// The enemy's roll for advanced behaviour in the next turn, made at each end of turn.
KV_STAND_IN(scr_calculate_advance_behaviour_chance);
