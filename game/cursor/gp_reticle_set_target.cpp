// gp_reticle_set_target (target, reset): makes the instance the cursor's current target and sends
// the reticle toward its clamped rectangle; with reset true the drawn reticle starts again from
// the middle of the view (one eighth in from each side), so it flies onto the target.
#include "game/cursor/Cursor.h"

KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_reticle_bounds);
KV_VARIABLE(gp_reticle_bounds_dest);
KV_DECLARE_SCRIPT(gp_get_reticle_bounds);
KV_DECLARE_SCRIPT(gp_clamp_reticle_bounds);

namespace {

using namespace cursor;

constexpr double kInsetX = 60;
constexpr double kInsetY = 33.75;

}  // namespace

KV_SCRIPT(gp_reticle_set_target) {
  const Value target = args[0];
  const Value dest = ksl.Call(ksl_Script_gp_clamp_reticle_bounds, ksl.Call(ksl_Script_gp_get_reticle_bounds, target));
  Value reset;
  if (args.Count() > 1 && args[1] == Value(true)) {
    double vx = 0, vy = 0;
    ViewOrigin(ksl, &vx, &vy);
    reset = NewRectangle(ksl, vx + kInsetX, vx + kViewWidth - kInsetX, vy + kInsetY, vy + kViewHeight - kInsetY);
  }
  ksl.With(kObjControl, [&] {
    ksl.self[v_gp_current_btn] = target;
    ksl.self[v_gp_reticle_bounds_dest] = dest;
    if (!reset.IsUndefined()) ksl.self[v_gp_reticle_bounds] = reset;
  });
  return Value();
}
