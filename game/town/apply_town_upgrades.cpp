// apply_town_upgrades(building, [refresh = false]): a building's level sets its value (rest
// strength, bank cells, orb price, shop size, smith limit); with refresh the building is restocked
// at once: the shop re-rolls every hero's stock at the new size, the smith and the rest building
// lay out their offer again.
#include "game/town/Town.h"

KV_GLOBAL(g_building_level);
KV_GLOBAL(g_shop_size);
KV_GLOBAL(g_smith_buff_limit);
KV_GLOBAL(g_rest_value);
KV_GLOBAL(g_bank_cells);

KV_DECLARE_SCRIPT(shop_init);
KV_DECLARE_SCRIPT(shop_fill);
KV_DECLARE_SCRIPT(scroll_shop);
KV_DECLARE_SCRIPT(blacksmith_init);
KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(set_lumeth_orb_price);

using ksl::Value;
using namespace town;

namespace {
constexpr int32_t kItemRest = 75;
constexpr int32_t kItemRestSecond = 79;
}  // namespace

KV_SCRIPT(apply_town_upgrades) {
  const Value building = args[0];
  const bool refresh = args[1].Truth();
  const Value level = building.IsNumber() ? At(ksl.global[v_g_building_level].Get(), building.Int()) : Value();
  if (building == Value(kShop)) {
    ksl.global[v_g_shop_size] = Value(3) + level;
    if (refresh) {
      ksl.Call(ksl_Script_shop_init);
      ksl.Call(ksl_Script_shop_fill);
      ksl.Call(ksl_Script_scroll_shop);
    }
  } else if (building == Value(kSmith)) {
    ksl.global[v_g_smith_buff_limit] = level;
    if (refresh) ksl.Call(ksl_Script_blacksmith_init);
  } else if (building == Value(kRest)) {
    ksl.global[v_g_rest_value] = Value(1) + level * Value(2);
    if (refresh) {
      ksl.Call(ksl_Script_inv_init, kTradeContainer);
      ksl.Call(ksl_Script_inv_push, kTradeContainer, kItemRest);
      ksl.Call(ksl_Script_inv_push, kTradeContainer, kItemRestSecond);
    }
  } else if (building == Value(kBank)) {
    ksl.global[v_g_bank_cells] = level * Value(2) + Value(1);
  } else if (building == Value(kWitch)) {
    ksl.Call(ksl_Script_set_lumeth_orb_price);
  }
  return Value();
}
