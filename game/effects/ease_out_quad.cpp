// ease_out_quad(t, a, b): from a to b along e = 1 − power(1 − t, 2): fast start, slow end.
// t is not clamped: outside 0..1 the curve goes on as a polynomial.
#include "game/effects/Effects.h"

KV_FUNCTION(power);

KV_SCRIPT(ease_out_quad) {
  const ksl::Value e = ksl::Value(1) - ksl.Call(f_power, ksl::Value(1) - args[0], 2);
  return effects::Blend(args[1], args[2], e);
}
