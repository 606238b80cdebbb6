// set_char_stats([set_stamina = false]): the hero's base values of ATK..SPD for the current
// class: the class's stats, the blacksmith's upgrades and the bonuses of the item in the bag's
// slot 0, at most 9; difficulty 0 then adds one point to the class's own stat (so it can reach
// 10). With set_stamina the pool goes back to the class's stamina.
#include "game/battle/BattleState.h"
#include "game/battle/CharacterClasses.h"

KV_GLOBAL(set_char_stats);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_smith_buff);
KV_GLOBAL(g_base_value);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_difficulty);
KV_FUNCTION(min);

KV_DECLARE_SCRIPT(get_char_stats);
KV_DECLARE_SCRIPT(get_inv);

using ksl::Value;
using namespace battle;

KV_SCRIPT(set_char_stats) {
  const Value k = ksl.global[v_g_character_class];
  const Value bag = ksl.Call(ksl_Script_get_inv, k + Value(2));
  for (int32_t i = 0; i < kNestStats; ++i) {
    const Value base = ksl.Call(ksl_Script_get_char_stats, k, i) + Cell(ksl, v_g_smith_buff, k.Int(), i) +
                       At(bag, 0, items::kItemStat0 + i);
    SetCell(ksl, v_g_base_value, i, kHero, ksl.Call(f_min, 9, base));
  }
  const int32_t c = k.Int();
  if (ksl.global[v_g_difficulty].Get() == Value(0) && c >= 0 && c < kClasses) {
    const int32_t stat = kEasyBonusStat[c];
    SetCell(ksl, v_g_base_value, stat, kHero, Cell(ksl, v_g_base_value, stat, kHero) + Value(1));
  }
  if (args[0].Truth()) SetCell(ksl, v_g_stat_value, kSta, kHero, ksl.Call(ksl_Script_get_char_stats, k, kSta));
  return Value();
}

KV_GLOBAL_SCRIPT(set_char_stats) {
  ksl.self[v_set_char_stats] = ksl.Method(ksl_Script_set_char_stats, ksl.self.Object());
  return Value();
}
