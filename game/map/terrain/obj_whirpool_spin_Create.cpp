// obj_whirpool_spin, Create: the hero spinning out of the exit whirlpool; the maker sets where
// the flight ends (`target_x`, `target_y`).
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_character_name);
KV_VARIABLE(time);
KV_VARIABLE(sprite_index);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(string);

KV_OBJECT_EVENT(obj_whirpool_spin, Create, 0) {
  ksl.self[v_time] = 0;
  const ksl::Value hero = ksl.Call(f_string, ksl.global[v_g_character_name][0].Get());
  ksl.self[v_sprite_index] = ksl.Call(f_asset_get_index, ksl::Value("spr_") + hero + ksl::Value("_whirlpool"));
}
