// obj_menu_slider, User event 3: a vertical knob moved; its value, and for the shop's bar the
// first row shown and the list's pixel offset within a row.
#include <algorithm>
#include <cmath>

#include "game/items/ItemRecord.h"
#include "game/menus/PauseMenu.h"

KV_VARIABLE(type);
KV_VARIABLE(y);
KV_VARIABLE(y1);
KV_VARIABLE(len);
KV_VARIABLE(value);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_shop_scroll);
KV_GLOBAL(g_shop_scroll_mod);

KV_DECLARE_SCRIPT(scroll_shop);

namespace {
constexpr double kShopRowHeight = 19;
}

KV_OBJECT_EVENT(obj_menu_slider, Other, 13) {
  auto& s = ksl.self;
  const double value = (s[v_y].Get().Real() - s[v_y1].Get().Real()) / s[v_len].Get().Real();
  s[v_value] = value;
  if (s[v_type].Get() != ksl::Value(130)) return;
  const double count = items::At(ksl.global[v_g_inv_size].Get(), 1).Real();
  const double p = value * std::max(count - slider::ShopRows(ksl), 0.0);
  ksl.global[v_g_shop_scroll] = std::floor(p);
  ksl.global[v_g_shop_scroll_mod] = (p - std::floor(p)) * kShopRowHeight;
  ksl.Call(ksl_Script_scroll_shop);
}
