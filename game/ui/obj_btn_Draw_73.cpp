// obj_btn, Draw End: the shine sweep, 11 frames of its sprite at half speed per sweep, in room
// coordinates (the layer surfaces were left in the Draw event).
#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(shine_timer);
KV_VARIABLE(shine_remaining);
KV_FUNCTION(draw_sprite);

namespace {
using namespace assets;
}

KV_OBJECT_EVENT(obj_btn, Draw, 73) {
  auto& s = ksl.self;
  if (!(s[v_shine_remaining].Get() > ksl::Value(0))) return;
  ksl.Call(f_draw_sprite, kSprShine, s[v_shine_timer].Get(), s[v_x].Get() + ksl::Value(3), s[v_y].Get() + ksl::Value(2));
  s[v_shine_timer] += 0.5;
  if (s[v_shine_timer].Get() >= ksl::Value(11)) {
    s[v_shine_timer] = 0;
    s[v_shine_remaining] -= 1;
  }
}
