// get_character_y(side, [shift = true]): the y at which effects are placed on a battle side.
// Against "kohler" (a tall opponent) both sides' anchors move 90 up unless shift is false.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(get_character_y);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_character_VFX_y);
KV_FUNCTION(ds_map_find_value);

KV_SCRIPT(get_character_y) {
  const bool shift = args.Count() < 2 || args[1].Truth();
  double offset = 0;
  if (shift && ksl.global[v_g_character_name][1].Get() == ksl::Value("kohler")) offset = -90;
  const ksl::Value name = ksl.global[v_g_character_name][args[0].Int()].Get();
  const ksl::Value anchor = ksl.Call(f_ds_map_find_value, ksl.global[v_g_character_VFX_y].Get(), name);
  // "chest" has no anchor: undefined, for the caller to place by its own means.
  if (anchor.IsUndefined()) return anchor;
  return anchor + ksl::Value(offset);
}

KV_GLOBAL_SCRIPT(get_character_y) {
  ksl.self[v_get_character_y] = ksl.Method(ksl_Script_get_character_y, ksl.self.Object());
  return ksl::Value();
}
