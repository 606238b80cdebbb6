// obj_light, Step: a light grows in along the light curve, then breathes five pixels about its
// full radius.
#include <algorithm>
#include <cmath>

#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_light_curve);
KV_VARIABLE(radius);
KV_VARIABLE(init_radius);
KV_VARIABLE(appear_time);
KV_VARIABLE(appear_speed);
KV_VARIABLE(time);
KV_FUNCTION(animcurve_channel_evaluate);

namespace {

// The breathing's phase where the growth hands over: 30 pi, so it starts near the full radius.
constexpr double kBreathStart = 94;

}  // namespace

KV_OBJECT_EVENT(obj_light, Step, 0) {
  using ksl::Value;
  auto& self = ksl.self;
  const double full = self[v_init_radius].Get().Real();
  const double appear = self[v_appear_time].Get().Real();
  if (appear > 0) {
    const double c = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_light_curve].Get(), appear).Real();
    self[v_radius] = std::max(full * c, 0.0);
    const double next = appear + self[v_appear_speed].Get().Real();
    self[v_appear_time] = next;
    if (next >= 1) {
      self[v_time] = kBreathStart;
      self[v_appear_time] = 0;
    }
    return;
  }
  const double time = self[v_time].Get().Real();
  self[v_radius] = full + 5 * std::sin(time / 30);
  self[v_time] = time + 1;
}
