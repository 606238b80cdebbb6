// hidot_set(x1, y1, x2, y2): the battle's line of moving dots from (x1, y1) to (x2, y2), restarted
// from its first position; the battle object draws it.
#include "game/effects/Effects.h"

KV_VARIABLE(hidots_enabled);
KV_VARIABLE(hidots_x1);
KV_VARIABLE(hidots_y1);
KV_VARIABLE(hidots_x2);
KV_VARIABLE(hidots_y2);
KV_VARIABLE(hidots_time);

KV_SCRIPT(hidot_set) {
  ksl.With(effects::kObjBattle, [&] {
    ksl.self[v_hidots_enabled] = true;
    ksl.self[v_hidots_x1] = args[0];
    ksl.self[v_hidots_y1] = args[1];
    ksl.self[v_hidots_x2] = args[2];
    ksl.self[v_hidots_y2] = args[3];
    ksl.self[v_hidots_time] = 0;
  });
  return ksl::Value();
}
