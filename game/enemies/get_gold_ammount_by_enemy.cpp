// get_gold_ammount_by_enemy(name): the gold an enemy carries; 0 for an id outside the table.
#include "game/enemies/Roster.h"

KV_GLOBAL(get_gold_ammount_by_enemy);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);

KV_SCRIPT(get_gold_ammount_by_enemy) {
  // The lookup uses the text form, so an argument that is not a string is compared as text.
  const ksl::Value name = ksl.Call(f_string, args[0]);
  ksl.Call(f_show_debug_message, ksl::Value("getting gold for--") + name);
  const enemies::Combatant* combatant = enemies::FindCombatant(name);
  // Tests whether an amount is listed, not its size. "dummy" has a row without gold and ends at 0
  // like an unknown id.
  if (combatant != nullptr && combatant->gold) return *combatant->gold;
  ksl.Call(f_show_debug_message, "Could not load enemy _stats. Enemy name unlisted");
  return 0;
}

KV_GLOBAL_SCRIPT(get_gold_ammount_by_enemy) {
  ksl.self[v_get_gold_ammount_by_enemy] = ksl.Method(ksl_Script_get_gold_ammount_by_enemy, ksl.self.Object());
  return ksl::Value();
}
