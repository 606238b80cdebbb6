// ease_out_cubic(t, a, b): from a to b along e = 1 − power(1 − t, 3), a stronger ease-out.
// t is not clamped: outside 0..1 the curve goes on as a polynomial.
#include "game/effects/Effects.h"

KV_FUNCTION(power);

KV_SCRIPT(ease_out_cubic) {
  const ksl::Value e = ksl::Value(1) - ksl.Call(f_power, ksl::Value(1) - args[0], 3);
  return effects::Blend(args[1], args[2], e);
}
