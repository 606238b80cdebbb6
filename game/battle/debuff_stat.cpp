// debuff_stat(side, stat, amount): lowers the stat by the (positive) amount for the rest of the
// turn, keeps the amount as the stat's last debuff and flashes the dice; a debuffed hero gets the
// stamina die of item 141 when it carries that item.
#include "game/battle/BattleState.h"

KV_GLOBAL(debuff_stat);
KV_GLOBAL(g_stat_debuff);
KV_VARIABLE(debuff_time);

KV_DECLARE_SCRIPT(update_stat_value);
KV_DECLARE_SCRIPT(spawn_dice_from_item);

namespace {
constexpr int32_t kDebuffStaminaItem = 141;
constexpr int32_t kStaminaColour = 4;
}  // namespace

KV_SCRIPT(debuff_stat) {
  const int32_t side = battle::Index(args[0]);
  const int32_t stat = battle::Index(args[1]);
  ksl.Call(ksl_Script_update_stat_value, stat, side, ksl::Value(0) - args[2]);
  battle::SetCell(ksl, v_g_stat_debuff, stat, side, args[2]);
  ksl.With(battle::kObjDie, [&] { ksl.self[v_debuff_time] = 1; });
  if (side == battle::kHero) ksl.Call(ksl_Script_spawn_dice_from_item, kDebuffStaminaItem, kStaminaColour, 2);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(debuff_stat) {
  ksl.self[v_debuff_stat] = ksl.Method(ksl_Script_debuff_stat, ksl.self.Object());
  return ksl::Value();
}
