// shop_update(), run by the slot that has just bought or sold: the list's slider slides to the
// end of its track, where sold items and buy-back entries are, with a bump of 20 pixels against the
// direction of the change when it rests there already.
#include "game/town/TownScreen.h"

KV_VARIABLE(alignment);
KV_VARIABLE(y);
KV_VARIABLE(y2);
KV_VARIABLE(start_y);
KV_VARIABLE(target_y);
KV_VARIABLE(scroll_time);
KV_VARIABLE(scroll_speed);

using ksl::Value;
using namespace town;

KV_SCRIPT(shop_update) {
  // A sale comes from one of the player's slots (alignment above 1), a purchase from the list.
  const double dir = ksl.self[v_alignment].Get() > Value(1) ? 1 : -1;
  ksl.With(kObjMenuSlider, [&] {
    auto& s = ksl.self;
    const Value y = s[v_y].Get();
    s[v_start_y] = y == s[v_y2].Get() ? y - Value(20 * dir) : y;
    s[v_target_y] = s[v_y2].Get();
    s[v_scroll_time] = s[v_scroll_speed].Get();
  });
  return Value();
}
