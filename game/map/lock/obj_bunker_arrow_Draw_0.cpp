// obj_bunker_arrow, Draw: an arrow of the lock, yellow under the pointer, pressing down over the
// six steps after a hover or a click; the lower arrow is drawn upside down.
#include <cmath>

#include "game/map/lock/BunkerLock.h"

KV_GLOBAL(g_cc_yellow);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(dir);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(mouseover_max);
KV_FUNCTION(draw_sprite_ext);

namespace {

constexpr int32_t kArrow = 803;
constexpr int32_t kWhite = 16777215;

}  // namespace

KV_OBJECT_EVENT(obj_bunker_arrow, Draw, 0) {
  using ksl::Value;
  auto& self = ksl.self;
  const Value colour = self[v_mouseover].Get().Truth() ? ksl.global[v_g_cc_yellow].Get() : Value(kWhite);
  const double frame = std::ceil((self[v_mouseover_max].Get().Real() - self[v_mouseover_time].Get().Real()) / 2);
  const double c = bunker_lock::PopInScale(ksl);
  ksl.Call(f_draw_sprite_ext, kArrow, frame, self[v_x].Get(), self[v_y].Get(), c, c * self[v_dir].Get().Real(), 0, colour, 1);
}
