// obj_bunker_display, Draw: one wheel of the lock, its window and its symbol, shifted by the
// turn's in-between pictures; the Draw runs the turn and, on its twelfth frame, moves the wheel
// on one symbol (user event 0) and rests.
#include <cmath>

#include "game/map/lock/BunkerLock.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(type);
KV_VARIABLE(icon);
KV_VARIABLE(scroll);
KV_VARIABLE(scroll_dir);
KV_VARIABLE(max_scroll);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(event_user);

namespace {

constexpr int32_t kSymbols = 472, kWindow = 560, kBacking = 1047;
constexpr int32_t kWhite = 16777215;

}  // namespace

KV_OBJECT_EVENT(obj_bunker_display, Draw, 0) {
  using ksl::Value;
  auto& self = ksl.self;
  const double c = bunker_lock::PopInScale(ksl);
  const double scroll = self[v_scroll].Get().Real();
  const double o = std::floor(scroll / 3) * self[v_scroll_dir].Get().Real();
  const Value x = self[v_x].Get(), y = self[v_y].Get();
  const auto draw = [&](int32_t sprite, double frame) { ksl.Call(f_draw_sprite_ext, sprite, frame, x, y, c, c, 0, kWhite, 1); };
  if (self[v_type].Get() == Value(2)) draw(kBacking, 0);
  draw(kWindow, 4 + o);
  draw(kSymbols, 24 + 4 * self[v_icon].Get().Real() + o);
  if (scroll != 0 && scroll < self[v_max_scroll].Get().Real()) {
    self[v_scroll] = Value(scroll + 1);
    if (self[v_scroll].Get() == self[v_max_scroll].Get()) {
      ksl.Call(f_event_user, 0);
      self[v_scroll] = 0;
    }
  }
}
