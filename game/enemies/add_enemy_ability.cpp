// add_enemy_ability(a): the enemy side shows ability a as a status icon, unless it holds it
// already. Ability 5 is left out at difficulty 0 except for a boss, which gets its own text.
#include "game/enemies/EnemyAbilities.h"

KV_GLOBAL(add_enemy_ability);
KV_GLOBAL(g_difficulty);
KV_GLOBAL(boss);

KV_DECLARE_SCRIPT(enemy_has_ability);
KV_DECLARE_SCRIPT(create_status_effect);
KV_DECLARE_SCRIPT(gtxt);

using ksl::Value;
using namespace enemies;

KV_SCRIPT(add_enemy_ability) {
  const Value a = args[0];
  if (ksl.Call(ksl_Script_enemy_has_ability, a).Truth()) return Value();
  const Value name = ksl.Call(ksl_Script_gtxt, Value(kAbilityNameText) + a * Value(2));
  Value desc = ksl.Call(ksl_Script_gtxt, Value(kAbilityNameText + 1) + a * Value(2));
  if (ksl.global[v_g_difficulty].Get() == Value(0) && a == Value(kCorruptAbility)) {
    if (!ksl.global[v_boss].Get().Truth()) return Value();
    desc = ksl.Call(ksl_Script_gtxt, kBossAbility5Text);
  }
  ksl.Call(ksl_Script_create_status_effect, Value(kAbilityIconBase) + a, name, desc, battle::kEnemy);
  return Value();
}

KV_GLOBAL_SCRIPT(add_enemy_ability) {
  ksl.self[v_add_enemy_ability] = ksl.Method(ksl_Script_add_enemy_ability, ksl.self.Object());
  return Value();
}
