// get_character_name(id): the localised display name of a combatant id; undefined for an id
// outside the roster.
#include "game/enemies/Roster.h"

KV_GLOBAL(get_character_name);
KV_DECLARE_SCRIPT(gtxt);

KV_SCRIPT(get_character_name) {
  const enemies::Combatant* combatant = enemies::FindCombatant(args[0]);
  return combatant != nullptr ? ksl.Call(ksl_Script_gtxt, combatant->nameText) : ksl::Value();
}

KV_GLOBAL_SCRIPT(get_character_name) {
  ksl.self[v_get_character_name] = ksl.Method(ksl_Script_get_character_name, ksl.self.Object());
  return ksl::Value();
}
