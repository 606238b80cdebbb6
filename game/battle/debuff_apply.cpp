// debuff_apply(side): applies the side's pending debuffs in the order they came and empties the
// list; four or more at once show one HUD number of type 9 instead of one per stat. Declared by
// the collection file `tq_bgm_functions`.
#include "game/battle/BattleState.h"

KV_VARIABLE(debuff_array);
KV_FUNCTION(array_create);
KV_FUNCTION(array_length);
KV_FUNCTION(is_array);
KV_FUNCTION(string);
KV_FUNCTION(show_debug_message);

KV_DECLARE_SCRIPT(trace);
KV_DECLARE_SCRIPT(debuff_stat);
KV_DECLARE_SCRIPT(spawn_buff_num);

namespace {
constexpr int32_t kManyDebuffs = 4;
constexpr int32_t kManyDebuffsNumber = 9;
}  // namespace

KV_SCRIPT(debuff_apply) {
  const ksl::Value side = args[0];
  ksl.With(battle::kObjBattle, [&] {
    const ksl::Value pending = battle::At(ksl.self[v_debuff_array].Get(), battle::Index(side));
    const int32_t n = ksl.Call(f_is_array, pending).Truth() ? ksl.Call(f_array_length, pending).Int() : 0;
    ksl.Call(f_show_debug_message, ksl::Value("DEBUFFS LENGTH---") + ksl.Call(f_string, n));
    const bool many = n >= kManyDebuffs;
    ksl::Value amount;
    for (int32_t i = 0; i < n; ++i) {
      const ksl::Value stat = battle::At(pending, i, 0);
      amount = battle::At(pending, i, 1);
      ksl.Call(ksl_Script_debuff_stat, side, stat, amount);
      if (!many) ksl.Call(ksl_Script_spawn_buff_num, side, stat, ksl::Value(0) - amount);
      ksl.Call(ksl_Script_trace, "! DEBUFF WAS APPLIED", side, "TYPE:", stat, "VALUE:", amount);
    }
    if (many) ksl.Call(ksl_Script_spawn_buff_num, side, kManyDebuffsNumber, ksl::Value(0) - amount);
    ksl.self[v_debuff_array][battle::Index(side)] = ksl.Call(f_array_create, 0);
  });
  return ksl::Value();
}
