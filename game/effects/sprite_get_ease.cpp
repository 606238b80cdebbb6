// sprite_get_ease(name, anim, frame): the eased frame of the combatant's animation sprite
// "spr_" + name + anim. The curve is a blend of a sine with the straight line (speed = the sine's
// share): idles lean toward an ease-in, attacks, parries and hurts toward an ease-out. Other
// animations, missing sprites and single-frame sprites keep the plain frame.
#include <numbers>
#include <string_view>

#include "game/effects/Effects.h"

KV_FUNCTION(asset_get_index);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(min);
KV_FUNCTION(sin);
KV_FUNCTION(round);

using ksl::Value;

namespace {

struct Ease {
  bool eased = false;
  double speed = 1;
  bool easeOut = true;
};

Ease EaseOf(std::string_view name, std::string_view anim) {
  if (anim == "_idle_1" || anim == "_idle_2") return {true, name == "fleet" ? 0.15 : 0.3, false};
  if (anim == "_attack") {
    if (name == "slade" || name == "hamir" || name == "artemis") return {true, 0.3, true};
    return {true, name == "spearman" ? 0.1 : 0.15, true};
  }
  if (anim == "_parry" || anim == "_hurt") return {true, 0.1, true};
  return {};
}

}  // namespace

KV_SCRIPT(sprite_get_ease) {
  const Value& name = args[0];
  const Value& anim = args[1];
  const Value& frame = args[2];
  const Ease ease = EaseOf(name.Text(), anim.Text());
  if (!ease.eased) return frame;
  const Value sprite = ksl.Call(f_asset_get_index, Value("spr_") + name + anim);
  const Value last = ksl.Call(f_sprite_get_number, sprite) - Value(1);
  const Value f = ksl.Call(f_min, frame, last);
  if (!(sprite > Value(-1)) || !(last > Value(0))) return frame;
  const Value p = f / last;
  constexpr double kQuarterTurn = std::numbers::pi / 2;
  const Value s = ease.easeOut ? ksl.Call(f_sin, p * Value(kQuarterTurn))
                               : Value(1) - ksl.Call(f_sin, (Value(1) - p) * Value(kQuarterTurn));
  const Value e = s * Value(ease.speed) + p * Value(1 - ease.speed);
  return ksl.Call(f_round, last * e);
}
