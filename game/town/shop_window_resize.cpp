// shop_window_resize(height, animate): the open window's new height, at once or along the
// controller's nine-step height animation.
#include "game/town/TownScreen.h"

KV_VARIABLE(scroll_time);
KV_VARIABLE(scroll_speed);
KV_VARIABLE(start_height);
KV_VARIABLE(target_height);
KV_VARIABLE(building_bg_height);

using ksl::Value;
using namespace town;

KV_SCRIPT(shop_window_resize) {
  const Value height = args[0];
  const bool animate = args[1].Truth();
  ksl.With(kObjTown, [&] {
    auto& s = ksl.self;
    if (!animate) {
      s[v_building_bg_height] = height;
      return;
    }
    s[v_scroll_time] = s[v_scroll_speed].Get();
    s[v_start_height] = s[v_building_bg_height].Get();
    s[v_target_height] = height;
  });
  return Value();
}
