// animate_stat_buff(stat, [dir = 1]): lights the hero's stat on the stat panel, in the direction
// given; under DEF_is_ATK a DEF change lights the ATK too, which is then worth the DEF.
#include "game/battle/BattleState.h"

KV_GLOBAL(animate_stat_buff);
KV_GLOBAL(DEF_is_ATK);
KV_VARIABLE(stat_buff_time);
KV_VARIABLE(stat_dir);
KV_VARIABLE(max_buff_time);

KV_SCRIPT(animate_stat_buff) {
  const int32_t stat = battle::Index(args[0]);
  const ksl::Value dir = args[1].IsUndefined() ? ksl::Value(1) : args[1];
  ksl.With(battle::kObjControl, [&] {
    ksl.self[v_stat_buff_time][stat].SetInner(battle::kHero, ksl.self[v_max_buff_time].Get());
    ksl.self[v_stat_dir][stat].SetInner(battle::kHero, dir);
  });
  if (ksl.global[v_DEF_is_ATK].Get().Truth() && stat == battle::kDef) {
    ksl.Call(ksl_Script_animate_stat_buff, battle::kAtk);
  }
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(animate_stat_buff) {
  ksl.self[v_animate_stat_buff] = ksl.Method(ksl_Script_animate_stat_buff, ksl.self.Object());
  return ksl::Value();
}
