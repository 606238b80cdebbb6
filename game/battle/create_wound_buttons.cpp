// create_wound_buttons(): one attack button per slot of each side, the hero's column at x 28 and
// the enemy's at x 391, 17 pixels apart with the last slot at y 240; each side's life panel
// rests 10 pixels above its top button.
#include "game/battle/BattleState.h"

KV_GLOBAL(create_wound_buttons);
KV_GLOBAL(g_attack_number);
KV_VARIABLE(type);
KV_VARIABLE(alignment);
KV_VARIABLE(in_battle);
KV_VARIABLE(ystart);

KV_DECLARE_SCRIPT(instance_create);

using ksl::Value;
using namespace battle;

KV_SCRIPT(create_wound_buttons) {
  for (int32_t side = kHero; side <= kEnemy; ++side) {
    // Slot 0 always exists, also for a side whose attack set is not loaded.
    const Value count = At(ksl.global[v_g_attack_number].Get(), side);
    const Value last = count.IsUndefined() ? Value(0) : count;
    for (int32_t j = 0; Value(j) <= last; ++j) {
      const Value button = ksl.Call(ksl_Script_instance_create, 28 + 363 * side, 240 - 17 * j, kObjWoundBtn);
      ksl.With(button, [&] {
        ksl.self[v_type] = last - Value(j);
        ksl.self[v_alignment] = side;
      });
    }
    ksl.With(kObjHearts, [&] {
      if (ksl.self[v_in_battle].Get().Truth() && ksl.self[v_alignment].Get() == Value(side)) {
        ksl.self[v_ystart] = Value(230) - Value(17) * last;
      }
    });
  }
  return Value();
}

KV_GLOBAL_SCRIPT(create_wound_buttons) {
  ksl.self[v_create_wound_buttons] = ksl.Method(ksl_Script_create_wound_buttons, ksl.self.Object());
  return Value();
}
