// get_enemy_name(code): the enemy id of a one-character enemy code; undefined for any other.
#include "game/enemies/Roster.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(get_enemy_name);

KV_SCRIPT(get_enemy_name) {
  for (const auto& entry : enemies::kEnemyCodes) {
    if (args[0] == ksl::Value(entry.code)) return entry.id;
  }
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(get_enemy_name) {
  ksl.self[v_get_enemy_name] = ksl.Method(ksl_Script_get_enemy_name, ksl.self.Object());
  return ksl::Value();
}
