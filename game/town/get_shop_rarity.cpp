// get_shop_rarity(): a rarity for one draw of the shop's stock, by the shop's level: the higher
// the shop, the rarer its goods may be. Undefined for a level outside 1 to 3.
#include "game/town/Town.h"

KV_GLOBAL(g_building_level);

KV_DECLARE_SCRIPT(define_rarity);

using ksl::Value;

KV_SCRIPT(get_shop_rarity) {
  const Value level = ksl.global[v_g_building_level][town::kShop].Get();
  if (level == Value(1)) return ksl.Call(ksl_Script_define_rarity, 50, 50);
  if (level == Value(2)) return ksl.Call(ksl_Script_define_rarity, 30, 50, 20);
  if (level == Value(3)) return ksl.Call(ksl_Script_define_rarity, 10, 50, 30, 10);
  return Value();
}
