// has_chained(): true when any of the hero's four chain flags is set. The flags are the hero's
// row of g_chain (g_chain[0][0..3], as the run start lays the table out); a flat table of four
// flags is read as it stands.
#include "game/items/ItemRecord.h"

KV_GLOBAL(has_chained);
KV_GLOBAL(g_chain);
KV_FUNCTION(is_array);

using items::At;

KV_SCRIPT(has_chained) {
  const ksl::Value chain = ksl.global[v_g_chain].Get();
  const ksl::Value row = At(chain, 0);
  const ksl::Value flags = ksl.Call(f_is_array, row).Truth() ? row : chain;
  for (int32_t i = 0; i < 4; ++i) {
    if (At(flags, i).Truth()) return true;
  }
  return false;
}

KV_GLOBAL_SCRIPT(has_chained) {
  ksl.self[v_has_chained] = ksl.Method(ksl_Script_has_chained, ksl.self.Object());
  return ksl::Value();
}
