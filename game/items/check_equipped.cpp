// check_equipped(item, [shake]): true when the current character's equipment holds the item; the
// buttons showing that slot shake unless told not to.
#include "game/items/OwnContainers.h"

KV_GLOBAL(check_equipped);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(shake_time);
KV_VARIABLE(shake_time_max);

KV_DECLARE_SCRIPT(get_inv);

using namespace items;

KV_SCRIPT(check_equipped) {
  const int32_t e = OwnEquipment(ksl);
  const ksl::Value equipment = ksl.Call(ksl_Script_get_inv, e);
  const bool shake = args.Count() < 2 || args[1].Truth();
  const int32_t size = FillCount(ksl, e);
  for (int32_t slot = 0; slot < size; ++slot) {
    if (At(equipment, slot, kItemId) != args[0]) continue;
    if (shake) {
      ksl.With(kObjInvBtn, [&] {
        if (ksl.self[v_alignment].Get() == ksl::Value(e) && ksl.self[v_type].Get() == ksl::Value(slot)) {
          ksl.self[v_shake_time] = ksl.self[v_shake_time_max].Get();
        }
      });
    }
    return true;
  }
  return false;
}

KV_GLOBAL_SCRIPT(check_equipped) {
  ksl.self[v_check_equipped] = ksl.Method(ksl_Script_check_equipped, ksl.self.Object());
  return ksl::Value();
}
