// roll_shop_items([hero = the current one]): a new stock list of g_shop_size distinct items of the
// shop's selection, each drawn at a rarity the shop's level weighs, the rarity drawn again with
// every attempt. The hero only names the stock in the console line below.
//
// An item table that cannot yield enough distinct items would keep the draw going for ever: each
// slot gets a bounded number of attempts, and a slot that none of them fills ends the list there,
// shorter, with one console line naming the shop and the hero.
#include "game/town/Town.h"

KV_GLOBAL(g_shop_size);
KV_GLOBAL(g_character_class);
KV_GLOBAL(in_town);
KV_FUNCTION(array_create);
KV_FUNCTION(array_push);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(generate_item_drop);
KV_DECLARE_SCRIPT(get_shop_rarity);

using ksl::Value;
using namespace town;

namespace {

constexpr int32_t kShopSelection = -2;
constexpr int32_t kAttemptsPerSlot = 100;

bool Holds(const Value& list, int32_t length, const Value& item) {
  for (int32_t i = 0; i < length; ++i) {
    if (At(list, i) == item) return true;
  }
  return false;
}

// A new item for the list, or undefined when no attempt found one.
Value DrawNew(ksl::Context& ksl, const Value& list, int32_t length) {
  for (int32_t attempt = 0; attempt < kAttemptsPerSlot; ++attempt) {
    const Value item = ksl.Call(ksl_Script_generate_item_drop, kShopSelection, ksl.Call(ksl_Script_get_shop_rarity));
    if (!item.IsUndefined() && !Holds(list, length, item)) return item;
  }
  return Value();
}

}  // namespace

KV_SCRIPT(roll_shop_items) {
  const Value hero = args.Count() > 0 ? args[0] : ksl.global[v_g_character_class].Get();
  const int32_t size = ksl.global[v_g_shop_size].Get().Int();
  Value items = ksl.Call(f_array_create, 0);
  int32_t length = 0;
  for (; length < size; ++length) {
    const Value item = DrawNew(ksl, items, length);
    if (item.IsUndefined()) break;
    ksl.Call(f_array_push, items, item);
  }
  if (length < size) {
    const char* shop = ksl.global[v_in_town].Get().Truth() ? "the town shop" : "the trader";
    ksl.Call(f_show_debug_message, Value("roll_shop_items: ") + Value(shop) + Value(" stocks ") +
                                       ksl.Call(f_string, length) + Value(" of ") + ksl.Call(f_string, size) +
                                       Value(" items for hero ") + ksl.Call(f_string, hero) +
                                       Value(": the item table offers no more distinct items"));
  }
  return items;
}
