// The flying die of the dice effects: an obj_fx of the die sprite that becomes an obj_die in the
// side's nest when it ends.
#pragma once
#include "game/effects/Effects.h"

namespace effects {

// vfx_create(x, y, die sprite, 3) with the die's fields: colour, value and side; `secondary`
// false (the first die of a group); `from_tempt` as given (true: it is never held).
ksl::Value SpawnFlyingDie(ksl::Context& ksl, const ksl::Value& x, const ksl::Value& y, const ksl::Value& side,
                          const ksl::Value& colour, const ksl::Value& value, bool fromPosition);

}  // namespace effects
