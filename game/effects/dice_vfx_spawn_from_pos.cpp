// dice_vfx_spawn_from_pos(x, y, side, colour, value): a die that flies from a given point to the
// side's nest; it is never held on its way.
#include "game/effects/DiceEffect.h"

KV_GLOBAL(dice_vfx_spawn_from_pos);

KV_SCRIPT(dice_vfx_spawn_from_pos) {
  return effects::SpawnFlyingDie(ksl, args[0], args[1], args[2], args[3], args[4], true);
}

KV_GLOBAL_SCRIPT(dice_vfx_spawn_from_pos) {
  ksl.self[v_dice_vfx_spawn_from_pos] = ksl.Method(ksl_Script_dice_vfx_spawn_from_pos, ksl.self.Object());
  return ksl::Value();
}
