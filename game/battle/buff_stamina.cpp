// buff_stamina(side, amount): changes the side's stamina pool, kept between 0 and 10 less the
// stamina committed during a draft (or the greed's voracity pause); the HUD number shows the
// change the clamp let through. Lowering the pool in battle marks the side's turn.
#include "game/battle/BattleState.h"

KV_GLOBAL(buff_stamina);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_stamina);
KV_GLOBAL(draft);
KV_GLOBAL(g_greed_voracity_pause);
KV_VARIABLE(room);
KV_VARIABLE(stat_buff_time);
KV_VARIABLE(max_buff_time);
KV_VARIABLE(used_sta_this_turn);
KV_FUNCTION(clamp);
KV_FUNCTION(sign);

KV_DECLARE_SCRIPT(spawn_buff_num);
KV_DECLARE_SCRIPT(trace);

using ksl::Value;
using namespace battle;

KV_SCRIPT(buff_stamina) {
  const int32_t side = Index(args[0]);
  const Value amount = args[1];
  if (amount == Value(0)) return Value();
  const Value before = Cell(ksl, v_g_stat_value, kSta, side);
  const bool inBattle = ksl::BuiltInVariable(v_room) == Value(kRoomBattle);
  Value committed = 0;
  if (inBattle && (ksl.global[v_draft].Get().Truth() || ksl.global[v_g_greed_voracity_pause].Get().Truth())) {
    for (int32_t stat = 0; stat < kNestStats; ++stat) {
      const Value cell = Cell(ksl, v_g_stamina, stat, side);
      if (!cell.IsUndefined()) committed = committed + cell;
    }
  }
  const Value pool = ksl.Call(f_clamp, before + amount, 0, Value(kStaminaCap) - committed);
  SetCell(ksl, v_g_stat_value, kSta, side, pool);
  ksl.With(kObjControl, [&] { ksl.self[v_stat_buff_time][kSta].SetInner(side, ksl.self[v_max_buff_time].Get()); });
  ksl.Call(ksl_Script_spawn_buff_num, side, kSta, pool - before, ksl.Call(f_sign, amount));
  ksl.Call(ksl_Script_trace, "STA", side, pool);
  if (inBattle && amount < Value(0)) {
    ksl.With(kObjBattle, [&] { ksl.self[v_used_sta_this_turn][side] = true; });
  }
  return Value();
}

KV_GLOBAL_SCRIPT(buff_stamina) {
  ksl.self[v_buff_stamina] = ksl.Method(ksl_Script_buff_stamina, ksl.self.Object());
  return Value();
}
