// get_shadow_yshift(name, [extra = 0]): how far (negative = up) a combatant's shadow is moved from
// its drawing place. The floating necromancer's follows its height on the battle object, so that
// name is passed only during a battle (without one the read is the missing instance's error).
#include <string_view>

#include "game/effects/Effects.h"

KV_VARIABLE(necro_y);

using ksl::Value;

namespace {

constexpr double kNecromancerBase = 315;

double ShiftOf(std::string_view name) {
  if (name == "fleet") return -2;
  if (name == "chest") return -4;
  for (std::string_view n : {"weasel", "corrupted_weasel", "badger", "corrupted_badger", "skeleton"}) {
    if (name == n) return -5;
  }
  for (std::string_view n : {"raccoon", "corrupted_raccoon", "spearman", "crab", "graverobber"}) {
    if (name == n) return -6;
  }
  if (name == "insect") return -15;
  return -3;
}

}  // namespace

KV_SCRIPT(get_shadow_yshift) {
  const Value& name = args[0];
  if (name.Kind() == KIND_STRING && std::string_view(name.Text()) == "necromancer") {
    const Value extra = effects::Optional(args, 1, 0);
    return Value(kNecromancerBase) - extra - ksl.Instances(effects::kObjBattle)[v_necro_y].Get();
  }
  return ShiftOf(name.Kind() == KIND_STRING ? name.Text() : "");
}
