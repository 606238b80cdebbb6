// scr_get_attack_loc_code(attack_id): the text id of an attack's name; undefined for any value
// that is no attack id.
#include "game/enemies/AttackTable.h"

KV_SCRIPT(scr_get_attack_loc_code) {
  const int32_t id = enemies::AttackIndex(args[0]);
  if (id < 0) return ksl::Value();
  return enemies::kAttacks[id].nameText;
}
