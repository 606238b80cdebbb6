// ease_in_quad(t, a, b): from a to b along e = t × t: slow start, fast end. t is not
// clamped: outside 0..1 the curve goes on as a polynomial.
#include "game/effects/Effects.h"

KV_SCRIPT(ease_in_quad) {
  const ksl::Value e = args[0] * args[0];
  return effects::Blend(args[1], args[2], e);
}
