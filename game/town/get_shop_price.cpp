// get_shop_price(value, [positive]): the signed price of the asking slot button's item of base
// price `value`: the shop's stock with the discount of item 81 (at most half off), a buy-back
// offer at half, and the player's own item at half as a credit (negative unless `positive`).
#include <algorithm>
#include <cmath>

#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_GLOBAL(g_town_window);

KV_DECLARE_SCRIPT(get_buyback_index);
KV_DECLARE_SCRIPT(inv_count);

namespace {
constexpr int32_t kWindowShop = 3;
constexpr int32_t kItemDiscountCharm = 81;
}  // namespace

KV_SCRIPT(get_shop_price) {
  const bool positive = args[1].Truth();
  const bool offer = ksl.self[v_alignment].Get() == ksl::Value(1);
  const bool shop = ksl.global[v_g_town_window].Get() == ksl::Value(kWindowShop);
  const bool buyback = shop && ksl.self[v_type].Get() >= ksl.Call(ksl_Script_get_buyback_index);
  double mult = 1;
  if (offer && shop) {
    const int32_t charms = ksl.Call(ksl_Script_inv_count, kItemDiscountCharm).Int();
    for (int32_t i = 0; i < charms; ++i) mult -= 0.15;
  }
  if (buyback) mult = 1;
  mult = std::clamp(mult, 0.5, 1.0);
  const double factor = offer && !buyback ? 1 : 0.5;
  const double sign = offer || positive ? 1 : -1;
  return std::ceil(args[0].Real() * factor * mult) * sign;
}
