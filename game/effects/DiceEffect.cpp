/*
 * Creates the die through vfx_create, then fills in its fields from inside the new instance and
 * hands it back to the caller.
 */
#include "game/effects/DiceEffect.h"

KV_VARIABLE(depth);
KV_VARIABLE(color);
KV_VARIABLE(value);
KV_VARIABLE(is_dice_VFX);
KV_VARIABLE(player);
KV_VARIABLE(secondary);
KV_VARIABLE(from_tempt);

KV_DECLARE_SCRIPT(vfx_create);

namespace effects {

namespace {
constexpr int32_t kDieDepth = 3;
constexpr int32_t kDieAnimSpeed = 3;
}  // namespace

ksl::Value SpawnFlyingDie(ksl::Context& ksl, const ksl::Value& x, const ksl::Value& y, const ksl::Value& side,
                          const ksl::Value& colour, const ksl::Value& value, bool fromPosition) {
  const ksl::Value die = ksl.Call(ksl_Script_vfx_create, x, y, kSprFlyingDie, kDieAnimSpeed);
  // Within this block `ksl.self` is the new die, not the calling instance.
  ksl.With(die, [&] {
    ksl.self[v_depth] = kDieDepth;
    ksl.self[v_color] = colour;
    ksl.self[v_value] = value;
    ksl.self[v_is_dice_VFX] = true;
    ksl.self[v_player] = side;
    ksl.self[v_secondary] = false;
    // When false the field is not written at all, rather than set to false.
    if (fromPosition) ksl.self[v_from_tempt] = true;
  });
  return die;
}

}  // namespace effects
