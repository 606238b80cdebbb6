// obj_flying_icon, Alarm 0: the icon shows and starts its flight. An item's icon takes its item
// out of the inventory now, and the greed's pointers go.
#include "game/battle/BattleState.h"

KV_VARIABLE(visible);
KV_VARIABLE(item);
KV_VARIABLE(parent_obj);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(inv_delete);

KV_OBJECT_EVENT(obj_flying_icon, Alarm, 0) {
  auto& s = ksl.self;
  s[v_visible] = true;
  if (!s[v_item].Get().Truth()) return;
  ksl::Value container, slot;
  ksl.With(s[v_parent_obj].Get(), [&] {
    container = ksl.self[v_alignment].Get();
    slot = ksl.self[v_type].Get();
  });
  ksl.Call(ksl_Script_inv_delete, container, slot);
  ksl.With(battle::kObjGreedPointer, [&] { ksl.Call(f_instance_destroy); });
}
