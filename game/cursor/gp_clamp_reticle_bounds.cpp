// gp_clamp_reticle_bounds (bounds): the rectangle [left, right, top, bottom] with every side kept
// 4 units inside the view; [0, 0, 0, 0] for anything that is not such a rectangle.
#include <algorithm>
#include <cmath>

#include "game/cursor/Cursor.h"

KV_FUNCTION(array_length);

namespace {

using namespace cursor;

constexpr double kMargin = 4;

double Clamp(double value, double low, double high) { return std::min(std::max(value, low), high); }

}  // namespace

KV_SCRIPT(gp_clamp_reticle_bounds) {
  Value bounds = args[0];
  if (bounds.Kind() != KIND_ARRAY || ksl.Call(f_array_length, bounds) != Value(4)) {
    Trace(ksl, "gp_clamp_reticle_bounds() -- invalid bounds array", bounds);
    return NewRectangle(ksl, 0, 0, 0, 0);
  }
  double vx = 0, vy = 0;
  ViewOrigin(ksl, &vx, &vy);
  vx = std::nearbyint(vx);
  vy = std::nearbyint(vy);
  const double low[4] = {vx + kMargin, vx + kMargin, vy + kMargin, vy + kMargin};
  const double high[4] = {vx + kViewWidth - kMargin, vx + kViewWidth - kMargin, vy + kViewHeight - kMargin,
                          vy + kViewHeight - kMargin};
  double side[4];
  for (int32_t i = 0; i < 4; ++i) side[i] = Clamp(At(bounds, i).Real(), low[i], high[i]);
  return NewRectangle(ksl, side[0], side[1], side[2], side[3]);
}
