// is_ring(id): 1 for the four ring items (ids 41-44), else 0.
#include "game/items/ItemRecord.h"

KV_GLOBAL(is_ring);

KV_SCRIPT(is_ring) {
  if (args[0].IsUndefined()) return 0;
  return args[0] >= ksl::Value(41) && args[0] <= ksl::Value(44) ? 1 : 0;
}

KV_GLOBAL_SCRIPT(is_ring) {
  ksl.self[v_is_ring] = ksl.Method(ksl_Script_is_ring, ksl.self.Object());
  return ksl::Value();
}
