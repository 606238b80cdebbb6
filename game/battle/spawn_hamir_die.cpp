// spawn_hamir_die(): once a turn Hamir gets a stamina die worth half his stamina (at most 6),
// two while his attack 16 has its wound on the enemy. Answers the number of dice made.
#include "game/battle/BattleState.h"

KV_GLOBAL(spawn_hamir_die);
KV_GLOBAL(challenge);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_stat_value);
KV_VARIABLE(hamir_die_spawned);
KV_FUNCTION(ceil);
KV_FUNCTION(min);

KV_DECLARE_SCRIPT(has_wound);
KV_DECLARE_SCRIPT(die_spawn);
KV_DECLARE_SCRIPT(set_icon_shine);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kHamirClass = 1;
constexpr int32_t kHamirIcon = 29;
constexpr int32_t kDoublingAttack = 16;

}  // namespace

KV_SCRIPT(spawn_hamir_die) {
  int32_t made = 0;
  if (ksl.global[v_g_character_class].Get() != Value(kHamirClass) || ksl.global[v_challenge].Get().Truth() ||
      FirstField(ksl, kObjBattle, v_hamir_die_spawned).Truth()) {
    return made;
  }
  const Value half = Value(Cell(ksl, v_g_stat_value, kSta, kHero).Int() / 2);
  const Value v = ksl.Call(f_ceil, ksl.Call(f_min, 6, half));
  if (v == Value(0)) return made;
  const int32_t dice = ksl.Call(ksl_Script_has_wound, kHero, kDoublingAttack).Truth() ? 2 : 1;
  for (int32_t k = 0; k < dice; ++k) {
    ksl.Call(ksl_Script_die_spawn, kHero, kSta, v, true);
    ++made;
  }
  ksl.Call(ksl_Script_set_icon_shine, false, kHamirIcon, 0);
  ksl.With(kObjBattle, [&] { ksl.self[v_hamir_die_spawned] = true; });
  return made;
}

KV_GLOBAL_SCRIPT(spawn_hamir_die) {
  ksl.self[v_spawn_hamir_die] = ksl.Method(ksl_Script_spawn_hamir_die, ksl.self.Object());
  return Value();
}
