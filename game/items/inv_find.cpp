// inv_find(item): the slot of the current character's equipment whose button shows the item, or
// undefined; the first button visited wins.
#include "game/items/ItemRecord.h"

KV_GLOBAL(inv_find);
KV_GLOBAL(g_character_class);
KV_VARIABLE(alignment);
KV_VARIABLE(type);

KV_DECLARE_SCRIPT(get_inv);

KV_SCRIPT(inv_find) {
  const ksl::Value e = ksl.global[v_g_character_class] + ksl::Value(6);
  const ksl::Value equipment = ksl.Call(ksl_Script_get_inv, e);
  ksl::Value found;
  ksl.With(items::kObjInvBtn, [&] {
    if (!found.IsUndefined() || ksl.self[v_alignment].Get() != e) return;
    const ksl::Value type = ksl.self[v_type];
    if (items::At(equipment, type.Int(), items::kItemId) == args[0]) found = type;
  });
  return found;
}

KV_GLOBAL_SCRIPT(inv_find) {
  ksl.self[v_inv_find] = ksl.Method(ksl_Script_inv_find, ksl.self.Object());
  return ksl::Value();
}
