// Least stand-ins of the battle rules functions that the collection file `tq_bgm_functions`
// declares, until this area is built: each records its call and answers undefined; the area's
// issue replaces each line with the function's body in place.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(begin_passives_showcase);
KV_STAND_IN(draw_hero_gem);
KV_STAND_IN(set_icon_shine);

// The dice (dice and battle HUD) that the stamina rules make, place and take away.
KV_STAND_IN(die_spawn);
KV_STAND_IN(die_add);
KV_STAND_IN(die_delete);
// The dice granted by items and characters.
KV_STAND_IN(spawn_dice_from_item);
KV_STAND_IN(spawn_hamir_die);

// The attack resolution that the controller's alarms resume, and the roll of the dice.
KV_STAND_IN(calculate_attack_result);
KV_STAND_IN(after_calculating_attack_result);
KV_STAND_IN(roll_dice);
