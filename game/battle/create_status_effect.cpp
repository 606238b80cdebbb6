// create_status_effect(index, name, desc, [alignment = 0]): a new status icon at the end of the
// side's row: the hero's grows right from x 16 by 14, the enemy's left from x 450 by 18, above the
// side's attack slots (y 220 on the map). A shard effect beside the row, or the necromancer's or
// the unfinished greed's figure, shifts the later icons aside.
#include <initializer_list>

#include "game/battle/BattleState.h"

KV_GLOBAL(create_status_effect);
KV_GLOBAL(g_attack_number);
KV_GLOBAL(g_character_name);
KV_GLOBAL(finale_progression);
KV_GLOBAL(shield_of_courage);
KV_GLOBAL(drop_of_nourishment);
KV_GLOBAL(ember_of_destruction);
KV_VARIABLE(room);
KV_VARIABLE(alignment);
KV_VARIABLE(index);
KV_VARIABLE(name);
KV_VARIABLE(desc);
KV_VARIABLE(is_shard);

KV_DECLARE_SCRIPT(instance_create);

using ksl::Value;
using namespace battle;

namespace {

bool RowShifted(ksl::Context& ksl, int32_t side) {
  for (const ksl::Name* shard : {&v_shield_of_courage, &v_drop_of_nourishment, &v_ember_of_destruction}) {
    if (At(ksl.global[*shard].Get(), side).Truth()) return true;
  }
  const Value name = At(ksl.global[v_g_character_name].Get(), side);
  return name == Value("necromancer") || (name == Value("greed") && ksl.global[v_finale_progression].Get() < Value(2));
}

}  // namespace

KV_SCRIPT(create_status_effect) {
  const Value side = args[3].IsUndefined() ? Value(0) : args[3];
  int32_t n = 0;
  ksl.With(kObjStatusEffect, [&] { n += ksl.self[v_alignment].Get() == side ? 1 : 0; });
  const bool hero = side == Value(0);
  double x = hero ? 16 + 14 * n : 450 - 18 * n;
  // On the map the row stands at a fixed height: no attack slots are shown there (and none need be loaded).
  Value y = 220;
  if (ksl::BuiltInVariable(v_room) != Value(kRoomMap)) y = Value(216) - Value(17) * At(ksl.global[v_g_attack_number].Get(), Index(side));
  if (RowShifted(ksl, Index(side))) {
    double s = 0;
    if (hero) {
      s += n == 1 ? 7 : 0;
      s += n > 1 ? 14 : 0;
    } else {
      s -= n > 1 ? 7 : 0;
      s -= n > 2 ? 12 : 0;
    }
    x += s;
  }
  const Value icon = ksl.Call(ksl_Script_instance_create, x, y, kObjStatusEffect);
  const Value index = args[0];
  ksl.With(icon, [&] {
    ksl.self[v_alignment] = side;
    ksl.self[v_index] = index;
    ksl.self[v_name] = args[1];
    ksl.self[v_desc] = args[2];
    ksl.self[v_is_shard] = (index >= Value(13) && index <= Value(15)) || index == Value(27);
  });
  return icon;
}

KV_GLOBAL_SCRIPT(create_status_effect) {
  ksl.self[v_create_status_effect] = ksl.Method(ksl_Script_create_status_effect, ksl.self.Object());
  return Value();
}
