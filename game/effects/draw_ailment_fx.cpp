// draw_ailment_fx(frame, x, y, layer, [alpha = 1]): an ailment's icon circling a figure on a flat
// figure-eight, 44 px to either side and 4 px up and down twice a turn; the caller draws the back
// layer before the figure and the front layer after it.
#include <cmath>

#include "game/effects/Effects.h"
#include "game/effects/Orbit.h"
#include "game/setup/AssetIndices.h"

KV_FUNCTION(power);

using ksl::Value;
using namespace effects;

namespace {
using namespace assets;
constexpr double kBob = 4;
}  // namespace

KV_SCRIPT(draw_ailment_fx) {
  const Value alpha = Optional(args, 4, 1);
  ksl.With(kObjBg, [&] {
    const double outline = ksl.Call(f_power, alpha, 4).Real();
    const double a = kOrbitTurnRate * OrbitSeconds(ksl);
    const double px = args[1].Real() + kOrbitHalfWidth * std::sin(a);
    const double py = args[2].Real() + kBob * std::sin(2 * a);
    if (!InLayer(args[3], std::cos(a))) return;
    DrawOutlined(ksl, kSprAttackIcons, args[0].Real(), px, py, 1, kWhite, alpha.Real(), outline);
  });
  return Value();
}
