// obj_map_interactable, alarm 0: the fishing spot's sparkles, one every 10 to 40 steps, a little
// right of and below the spot.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(alarm);
KV_VARIABLE(depth);
KV_FUNCTION(irandom_range);
KV_FUNCTION(choose);
KV_DECLARE_SCRIPT(vfx_create);

namespace {
constexpr int32_t kSparkles[2] = {564, 331};
}

KV_OBJECT_EVENT(obj_map_interactable, Alarm, 0) {
  auto& self = ksl.self;
  self[v_alarm][0] = ksl.Call(f_irandom_range, 10, 40);
  const ksl::Value x = self[v_x].Get() + ksl.Call(f_irandom_range, 2, 10);
  const ksl::Value y = self[v_y].Get() + ksl.Call(f_irandom_range, 2, 10);
  const ksl::Value sprite = ksl.Call(f_choose, kSparkles[0], kSparkles[1]);
  const ksl::Value fx = ksl.Call(ksl_Script_vfx_create, x, y, sprite, ksl.Call(f_irandom_range, 3, 6));
  ksl::TargetMember(fx.Int(), v_depth.Id()) = 30;
}
