// enemy_has_ability(a): true when the enemy side shows ability a as a status icon (index 16 + a).
#include "game/enemies/EnemyAbilities.h"

KV_GLOBAL(enemy_has_ability);
KV_VARIABLE(alignment);
KV_VARIABLE(index);

KV_SCRIPT(enemy_has_ability) {
  const ksl::Value index = args[0] + ksl::Value(enemies::kAbilityIconBase);
  bool held = false;
  ksl.With(battle::kObjStatusEffect, [&] {
    if (!held && ksl.self[v_alignment].Get() == ksl::Value(battle::kEnemy) && ksl.self[v_index].Get() == index) held = true;
  });
  return held;
}

KV_GLOBAL_SCRIPT(enemy_has_ability) {
  ksl.self[v_enemy_has_ability] = ksl.Method(ksl_Script_enemy_has_ability, ksl.self.Object());
  return ksl::Value();
}
