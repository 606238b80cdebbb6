// inv_use_from_position(pos): uses the item that the current character's bag shows at a visual
// position, when the use rules allow it now.
#include "game/items/OwnContainers.h"

KV_GLOBAL(inv_use_from_position);
KV_VARIABLE(alignment);
KV_VARIABLE(pos);
KV_VARIABLE(type);

KV_DECLARE_SCRIPT(get_inv);
KV_DECLARE_SCRIPT(can_use_item);
KV_DECLARE_SCRIPT(use_item);

using namespace items;

KV_SCRIPT(inv_use_from_position) {
  const int32_t bag = OwnBag(ksl);
  ksl.With(kObjInvBtn, [&] {
    if (ksl.self[v_alignment].Get() != ksl::Value(bag) || ksl.self[v_pos].Get() != args[0]) return;
    const ksl::Value item = At(ksl.Call(ksl_Script_get_inv, bag), ksl.self[v_type].Get().Int(), kItemId);
    if (ksl.Call(ksl_Script_can_use_item, item, ksl::Value()).Truth()) ksl.Call(ksl_Script_use_item, item);
  });
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(inv_use_from_position) {
  ksl.self[v_inv_use_from_position] = ksl.Method(ksl_Script_inv_use_from_position, ksl.self.Object());
  return ksl::Value();
}
