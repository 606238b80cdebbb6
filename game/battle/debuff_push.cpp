// debuff_push(side, stat, amount): the battle controller keeps a debuff for the side, to be
// applied with the others later (debuff_apply); nothing changes in the stats yet. Declared by
// the collection file `tq_bgm_functions`.
#include "game/battle/BattleState.h"

KV_VARIABLE(debuff_array);
KV_FUNCTION(array_create);
KV_FUNCTION(array_set);
KV_FUNCTION(array_push);
KV_FUNCTION(is_array);

KV_DECLARE_SCRIPT(trace);

KV_SCRIPT(debuff_push) {
  const int32_t side = battle::Index(args[0]);
  ksl::Value pair = ksl.Call(f_array_create, 2, 0);
  ksl.Call(f_array_set, pair, 0, args[1]);
  ksl.Call(f_array_set, pair, 1, args[2]);
  ksl.With(battle::kObjBattle, [&] {
    const ksl::Value pending = battle::At(ksl.self[v_debuff_array].Get(), side);
    if (ksl.Call(f_is_array, pending).Truth()) {
      ksl.Call(f_array_push, pending, pair);
    } else {
      ksl.self[v_debuff_array][side] = ksl.Call(f_array_create, 1, pair);
    }
  });
  ksl.Call(ksl_Script_trace, "! DEBUFF WAS ENQUEUED", args[0], "TYPE:", args[1], "VALUE:", args[2]);
  return ksl::Value();
}
