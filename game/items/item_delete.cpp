// item_delete(container, pos): the animated removal of an item from its slot: the break effect
// plays on the slot's button, which shows the item as consumed from the third step on, and the
// effect removes the item when it ends (obj_fx's Destroy). A slot without a button removes
// nothing.
#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"

KV_GLOBAL(item_delete);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(inv_alignment);
KV_VARIABLE(inv_type);
KV_VARIABLE(alarm);

KV_DECLARE_SCRIPT(vfx_create);

using ksl::Value;

namespace {
using namespace assets;
constexpr int32_t kBreakAnimSpeed = 3;
constexpr int32_t kConsumedAlarm = 3;
constexpr int32_t kConsumedAfter = 3;
}  // namespace

KV_SCRIPT(item_delete) {
  const Value& c = args[0];
  const Value& p = args[1];
  ksl.With(items::kObjInvBtn, [&] {
    if (ksl.self[v_alignment].Get() != c || ksl.self[v_type].Get() != p) return;
    const Value effect =
        ksl.Call(ksl_Script_vfx_create, ksl.self[v_x].Get(), ksl.self[v_y].Get(), kSprItemBreak, kBreakAnimSpeed);
    ksl.With(effect, [&] {
      ksl.self[v_inv_alignment] = c;
      ksl.self[v_inv_type] = p;
    });
    ksl.self[v_alarm][kConsumedAlarm] = kConsumedAfter;
  });
  return Value();
}

KV_GLOBAL_SCRIPT(item_delete) {
  ksl.self[v_item_delete] = ksl.Method(ksl_Script_item_delete, ksl.self.Object());
  return Value();
}
