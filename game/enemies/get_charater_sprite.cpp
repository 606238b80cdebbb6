// get_charater_sprite(side): run by the battle controller; the sprite named "spr_" + the side's
// combatant id + its current animation state, or -1 when the data file has none by that name.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(get_charater_sprite);
KV_GLOBAL(g_character_name);
KV_VARIABLE(current_state);
KV_FUNCTION(asset_get_index);

KV_SCRIPT(get_charater_sprite) {
  const int32_t side = args[0].Int();
  const ksl::Value name = ksl.global[v_g_character_name][side].Get();
  const ksl::Value state = ksl.self[v_current_state][side].Get();
  return ksl.Call(f_asset_get_index, ksl::Value("spr_") + name + state);
}

KV_GLOBAL_SCRIPT(get_charater_sprite) {
  ksl.self[v_get_charater_sprite] = ksl.Method(ksl_Script_get_charater_sprite, ksl.self.Object());
  return ksl::Value();
}
