// buff_stat(side, stat, amount): raises the stat for the rest of the turn (a negative amount
// lowers it and is recorded so), keeps the amount as the stat's last buff and flashes the dice.
#include "game/battle/BattleState.h"

KV_GLOBAL(buff_stat);
KV_GLOBAL(g_stat_buff);
KV_VARIABLE(buff_time);

KV_DECLARE_SCRIPT(update_stat_value);

KV_SCRIPT(buff_stat) {
  const int32_t side = battle::Index(args[0]);
  const int32_t stat = battle::Index(args[1]);
  ksl.Call(ksl_Script_update_stat_value, stat, side, args[2]);
  battle::SetCell(ksl, v_g_stat_buff, stat, side, args[2]);
  ksl.With(battle::kObjDie, [&] { ksl.self[v_buff_time] = 1; });
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(buff_stat) {
  ksl.self[v_buff_stat] = ksl.Method(ksl_Script_buff_stat, ksl.self.Object());
  return ksl::Value();
}
