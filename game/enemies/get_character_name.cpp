// get_character_name(id): the localised display name of a combatant id; undefined for an id
// outside the roster.
#include "game/enemies/Roster.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(get_character_name);
KV_DECLARE_SCRIPT(gtxt);

KV_SCRIPT(get_character_name) {
  for (const auto& entry : enemies::kRoster) {
    if (args[0] == ksl::Value(entry.id)) return ksl.Call(ksl_Script_gtxt, entry.nameText);
  }
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(get_character_name) {
  ksl.self[v_get_character_name] = ksl.Method(ksl_Script_get_character_name, ksl.self.Object());
  return ksl::Value();
}
