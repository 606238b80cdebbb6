// update_item_desc(slot, text): rewrites the description of a slot of the current character's
// equipment.
#include "game/items/ItemRecord.h"

KV_GLOBAL(update_item_desc);
KV_GLOBAL(g_character_class);

KV_SCRIPT(update_item_desc) {
  const int32_t k = ksl.global[v_g_character_class].Get().Int();
  if (k < 0 || k > 3) return ksl::Value();
  ksl.global[items::ContainerGlobal(k + 6)][args[0].Int()].SetInner(items::kItemDesc, args[1]);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(update_item_desc) {
  ksl.self[v_update_item_desc] = ksl.Method(ksl_Script_update_item_desc, ksl.self.Object());
  return ksl::Value();
}
