// shop_fill(): the shop's window shows the current hero's stock: the town shop's list, or on the
// map the list of the trader at the hero's position (with its buy-back index); the trade container
// is emptied first and stays empty where there is no trader.
#include "game/town/Town.h"

KV_GLOBAL(g_current_shop_items);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_dungeon_buyback_index);
KV_VARIABLE(room);
KV_VARIABLE(shop_items);
KV_VARIABLE(shop_buyback_index);
KV_FUNCTION(instance_exists);

KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(read_items_data);
KV_DECLARE_SCRIPT(find_current_room);

using ksl::Value;
using namespace town;

namespace {

constexpr int32_t kStructureShop = 3;

void Fill(ksl::Context& ksl, const Value& list) {
  const int32_t length = LengthOf(ksl, list);
  for (int32_t i = 0; i < length; ++i) ksl.Call(ksl_Script_read_items_data, kTradeContainer, At(list, i));
}

}  // namespace

KV_SCRIPT(shop_fill) {
  ksl.Call(ksl_Script_inv_init, kTradeContainer);
  const int32_t hero = ksl.global[v_g_character_class].Get().Int();
  if (ksl::BuiltInVariable(v_room) != Value(kRoomMap)) {
    Fill(ksl, ksl.global[v_g_current_shop_items][hero].Get());
    return Value();
  }
  const Value trader = ksl.Call(ksl_Script_find_current_room, kStructureShop);
  if (trader.IsUndefined() || trader == Value(-1) || !ksl.Call(f_instance_exists, trader).Truth()) return Value();
  ksl.With(trader, [&] {
    Fill(ksl, At(ksl.self[v_shop_items].Get(), hero));
    ksl.global[v_g_dungeon_buyback_index] = ksl.self[v_shop_buyback_index].Get();
  });
  return Value();
}
