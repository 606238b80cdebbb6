// get_enemy_name(code): the enemy id of a one-character enemy code; undefined for any other.
#include "game/enemies/Roster.h"

KV_GLOBAL(get_enemy_name);

KV_SCRIPT(get_enemy_name) {
  for (const enemies::Combatant& combatant : enemies::kCombatants) {
    if (combatant.code != nullptr && args[0] == ksl::Value(combatant.code)) return combatant.id;
  }
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(get_enemy_name) {
  ksl.self[v_get_enemy_name] = ksl.Method(ksl_Script_get_enemy_name, ksl.self.Object());
  return ksl::Value();
}
