// Least stand-ins of the enemies and enemy AI functions that the battle rules call, until this
// area is built: each records its call and answers undefined; the area's issue replaces each line
// with the function's body in place.
#include "runtime/Files/Code/KSL.h"

// The enemy's stamina and aim, re-thought when a stat changes during a draft.
KV_STAND_IN(AI_use_stamina);
KV_STAND_IN(AI_aim);
// The size of the enemy's attack set, which bounds its pointer.
KV_STAND_IN(get_enemy_number_of_attacks_in_set);
// The hero's attack set of the current class.
KV_STAND_IN(scr_load_attacks_set);
// The enemy's abilities, and its death when its wounds reach its lives.
KV_STAND_IN(enemy_has_ability);
KV_STAND_IN(AI_die);

// The enemy names of the start selector's symbols, and the attack records and their names that
// the attack list overlay shows.
KV_STAND_IN(get_enemy_name);
KV_STAND_IN(get_attack_data);
KV_STAND_IN(scr_get_attack_loc_code);
