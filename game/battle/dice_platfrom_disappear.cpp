// dice_platfrom_disappear(): the dice platform's shadow goes away (the controller draws it from
// these fields; the roll brings it in).
#include "game/battle/BattleState.h"

KV_VARIABLE(shadow_state);
KV_VARIABLE(shadow_speed);
KV_VARIABLE(shadow_time);

using namespace battle;

KV_SCRIPT(dice_platfrom_disappear) {
  ksl.With(kObjControl, [&] {
    ksl.self[v_shadow_state] = 2;
    ksl.self[v_shadow_speed] = 3;
    ksl.self[v_shadow_time] = ksl.self[v_shadow_time] * ksl::Value(1.5);
  });
  return ksl::Value();
}
