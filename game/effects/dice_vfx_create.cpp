// dice_vfx_create(side, colour1, value1, [colour2, value2, [colour3, value3]]): the dice smoke and
// one to three dice flying off the side's combatant. Of three dice the extra two start 26 pixels
// left and right of the anchor; the extras are started before the first die.
#include "game/effects/Effects.h"

KV_GLOBAL(dice_vfx_create);
KV_VARIABLE(secondary);

KV_DECLARE_SCRIPT(attack_vfx_create);
KV_DECLARE_SCRIPT(dice_vfx_spawn);

namespace {
constexpr int32_t kGroupSpread = 26;
}  // namespace

KV_SCRIPT(dice_vfx_create) {
  const ksl::Value& side = args[0];
  const bool several = args.Count() > 5;
  ksl.Call(ksl_Script_attack_vfx_create, side, -1);
  for (int32_t i = 3; i < args.Count(); i += 2) {
    const int32_t offset = !several ? 0 : i == 3 ? -kGroupSpread : kGroupSpread;
    const ksl::Value die = ksl.Call(ksl_Script_dice_vfx_spawn, offset, side, args[i], args[i + 1]);
    ksl.With(die, [&] { ksl.self[v_secondary] = (i - 1) / 2; });
  }
  ksl.Call(ksl_Script_dice_vfx_spawn, 0, side, args[1], args[2]);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(dice_vfx_create) {
  ksl.self[v_dice_vfx_create] = ksl.Method(ksl_Script_dice_vfx_create, ksl.self.Object());
  return ksl::Value();
}
