// shop_init(): rolls fresh stock. In the town every hero's list is rolled, each with its buy-back
// entries starting after the fresh stock; early in the first chapter the first hero's list is a
// fixed one. On the map it runs as a trader's structure and rolls that trader's list for the
// current hero.
#include <iterator>

#include "game/town/Town.h"

KV_GLOBAL(in_town);
KV_GLOBAL(g_shop_size);
KV_GLOBAL(g_buyback_index);
KV_GLOBAL(g_current_shop_items);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_character_class);
KV_VARIABLE(shop_items);
KV_VARIABLE(shop_buyback_index);
KV_FUNCTION(array_create);

KV_DECLARE_SCRIPT(roll_shop_items);

using ksl::Value;
using namespace town;

namespace {

constexpr double kEarlyProgression = 6;
constexpr int32_t kFirstHeroEarlyStock[] = {10, 70, 20, 52};

Value EarlyStock(ksl::Context& ksl) {
  Value list = ksl.Call(f_array_create, int32_t(std::size(kFirstHeroEarlyStock)), 0);
  for (size_t i = 0; i < std::size(kFirstHeroEarlyStock); ++i) {
    const Value item = kFirstHeroEarlyStock[i];
    Array_SetValue(list.Raw(), item.Raw(), ksl.self.Object(), int32_t(i));
  }
  return list;
}

// Where the buy-back entries begin after fresh stock: the shop's size, or the end of a list that
// the item table could not fill.
Value FreshStockEnd(ksl::Context& ksl, const Value& stock) {
  const Value size = ksl.global[v_g_shop_size].Get();
  const Value length = LengthOf(ksl, stock);
  return length < size ? length : size;
}

}  // namespace

KV_SCRIPT(shop_init) {
  if (ksl.global[v_in_town].Get().Truth()) {
    for (int32_t hero = 0; hero < kHeroes; ++hero) {
      const Value stock = ksl.Call(ksl_Script_roll_shop_items, hero);
      ksl.global[v_g_buyback_index][hero] = FreshStockEnd(ksl, stock);
      ksl.global[v_g_current_shop_items][hero] = stock;
    }
    if (ksl.global[v_g_quest_progression].Get() <= Value(kEarlyProgression)) {
      ksl.global[v_g_current_shop_items][0] = EarlyStock(ksl);
    }
    return Value();
  }
  const Value hero = ksl.global[v_g_character_class].Get();
  const Value stock = ksl.Call(ksl_Script_roll_shop_items);
  ksl.self[v_shop_items][hero.Int()] = stock;
  ksl.self[v_shop_buyback_index] = FreshStockEnd(ksl, stock);
  return Value();
}
