// activate_light_footed_dodge(pay): the hero dodges the enemy's next connecting attack; paid, it
// costs 3 stamina. Either way stamina counts as used this turn and the passive's icon shines.
#include "game/battle/BattleState.h"

KV_GLOBAL(activate_light_footed_dodge);
KV_GLOBAL(dodge);
KV_VARIABLE(used_sta_this_turn);

KV_DECLARE_SCRIPT(buff_stamina);
KV_DECLARE_SCRIPT(set_icon_shine);

using namespace battle;

KV_SCRIPT(activate_light_footed_dodge) {
  const bool pay = args[0].Truth();
  ksl.With(kObjBattle, [&] {
    ksl.global[v_dodge] = true;
    if (pay) ksl.Call(ksl_Script_buff_stamina, kHero, -3);
    ksl.self[v_used_sta_this_turn][kHero] = true;
    ksl.Call(ksl_Script_set_icon_shine, false, 30, kHero);
  });
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(activate_light_footed_dodge) {
  ksl.self[v_activate_light_footed_dodge] = ksl.Method(ksl_Script_activate_light_footed_dodge, ksl.self.Object());
  return ksl::Value();
}
