// set_screenshake([power = 20], [duration = 0.5 s]): (re)starts the scene's vertical shake at full
// strength; the background decays and ends it. A fractional step count is kept as it is.
#include "game/effects/Effects.h"

KV_VARIABLE(atk_shake_dur);
KV_VARIABLE(atk_shake_countdown);
KV_VARIABLE(atk_shake_power);

using effects::Optional;

KV_SCRIPT(set_screenshake) {
  const ksl::Value power = Optional(args, 0, 20);
  const ksl::Value steps = Optional(args, 1, 0.5) * ksl::Value(effects::kStepsPerSecond);
  ksl.With(effects::kObjBg, [&] {
    ksl.self[v_atk_shake_dur] = steps;
    ksl.self[v_atk_shake_countdown] = steps;
    ksl.self[v_atk_shake_power] = power;
  });
  return ksl::Value();
}
