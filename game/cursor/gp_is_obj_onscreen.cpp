// gp_is_obj_onscreen (target): whether the instance's bounding box reaches into the view on both
// axes (a box that covers the whole view from outside it does not count).
#include <cmath>

#include "game/cursor/Cursor.h"

KV_VARIABLE(bbox_left);
KV_VARIABLE(bbox_right);
KV_VARIABLE(bbox_top);
KV_VARIABLE(bbox_bottom);

namespace {

using namespace cursor;

bool Inside(double low, double high, double origin, double size) {
  return (origin <= low && low < origin + size) || (origin < high && high <= origin + size);
}

}  // namespace

KV_SCRIPT(gp_is_obj_onscreen) {
  const Value target = args[0];
  if (!Live(ksl, target)) {
    Trace(ksl, "gp_is_obj_onscreen() -- not checking an actual object");
    return false;
  }
  double vx = 0, vy = 0;
  ViewOrigin(ksl, &vx, &vy);
  vx = std::nearbyint(vx);
  vy = std::nearbyint(vy);
  const ksl::Target t = Of(target);
  return Inside(t[v_bbox_left].Get().Real(), t[v_bbox_right].Get().Real(), vx, kViewWidth) &&
         Inside(t[v_bbox_top].Get().Real(), t[v_bbox_bottom].Get().Real(), vy, kViewHeight);
}
