// save_map_items(): which slots of the current hero's bag and equipment hold what the hero
// carried into the run (the slot buttons' `starting`), 0 where a slot has no button.
#include <algorithm>

#include "game/save/Save.h"

KV_GLOBAL(g_character_class);
KV_GLOBAL(g_inv_max_size);
KV_VARIABLE(type);
KV_VARIABLE(alignment);
KV_VARIABLE(starting);
KV_FUNCTION(array_create);
KV_FUNCTION(array_set);
KV_DECLARE_SCRIPT(save_datapoint);

KV_SCRIPT(save_map_items) {
  const ksl::Value pair = ksl.Call(f_array_create, 2, 0);
  const int32_t hero = ksl.global[v_g_character_class].Get().Int();
  for (int32_t i = 0; i < 2; ++i) {
    const int32_t k = hero + 2 + 4 * i;
    const int32_t slots = save::At(ksl.global[v_g_inv_max_size].Get(), k).Int();
    const ksl::Value flags = ksl.Call(f_array_create, std::max(slots, 0), 0);
    ksl.With(save::kObjInvBtn, [&] {
      const int32_t s = ksl.self[v_type].Get().Int();
      if (ksl.self[v_alignment].Get() == ksl::Value(k) && ksl.self[v_type].Get().IsNumber() && s >= 0 && s < slots) {
        ksl.Call(f_array_set, flags, s, ksl.self[v_starting].Get());
      }
    });
    ksl.Call(f_array_set, pair, i, flags);
  }
  ksl.Call(ksl_Script_save_datapoint, "map_items", pair);
  return ksl::Value();
}
