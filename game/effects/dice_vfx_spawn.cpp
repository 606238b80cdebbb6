// dice_vfx_spawn(x offset, side, colour, value): a die that flies off the side's combatant, from
// its effect anchor shifted by the offset.
#include "game/effects/DiceEffect.h"

KV_GLOBAL(dice_vfx_spawn);

KV_DECLARE_SCRIPT(get_character_x);
KV_DECLARE_SCRIPT(get_character_y);

KV_SCRIPT(dice_vfx_spawn) {
  const ksl::Value& side = args[1];
  const ksl::Value x = ksl.Call(ksl_Script_get_character_x, side) + args[0];
  return effects::SpawnFlyingDie(ksl, x, ksl.Call(ksl_Script_get_character_y, side), side, args[2], args[3], false);
}

KV_GLOBAL_SCRIPT(dice_vfx_spawn) {
  ksl.self[v_dice_vfx_spawn] = ksl.Method(ksl_Script_dice_vfx_spawn, ksl.self.Object());
  return ksl::Value();
}
