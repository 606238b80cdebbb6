// get_character_x(side): the x at which effects on that side's combatant are placed, from the
// anchor map by its name; the hero "fleet" met as an opponent stands at 305.
#include "game/effects/Effects.h"

KV_GLOBAL(get_character_x);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_character_VFX_x);
KV_FUNCTION(ds_map_find_value);

namespace {
constexpr double kFleetAsOpponentX = 305;
}  // namespace

KV_SCRIPT(get_character_x) {
  const ksl::Value name = ksl.global[v_g_character_name][args[0].Int()].Get();
  if (args[0] == ksl::Value(effects::kEnemy) && name == ksl::Value("fleet")) return kFleetAsOpponentX;
  return ksl.Call(f_ds_map_find_value, ksl.global[v_g_character_VFX_x].Get(), name);
}

KV_GLOBAL_SCRIPT(get_character_x) {
  ksl.self[v_get_character_x] = ksl.Method(ksl_Script_get_character_x, ksl.self.Object());
  return ksl::Value();
}
