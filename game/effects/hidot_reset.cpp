// hidot_reset(): hides the battle's dot line; its end points stay.
#include "game/effects/Effects.h"

KV_VARIABLE(hidots_enabled);

KV_SCRIPT(hidot_reset) {
  ksl.With(effects::kObjBattle, [&] { ksl.self[v_hidots_enabled] = false; });
  return ksl::Value();
}
