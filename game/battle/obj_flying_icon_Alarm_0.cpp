// obj_flying_icon, Alarm 0: the icon shows and starts its flight. An item's icon takes its item
// out of the inventory now, and the greed's pointers go.
#include "game/battle/BattleState.h"
#include "game/battle/FlyingIcon.h"

KV_VARIABLE(visible);
KV_VARIABLE(item);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(inv_delete);

KV_OBJECT_EVENT(obj_flying_icon, Alarm, 0) {
  auto& s = ksl.self;
  s[v_visible] = true;
  if (!s[v_item].Get().Truth()) return;
  const battle::ItemSlot item = battle::IconItemSlot(ksl);
  ksl.Call(ksl_Script_inv_delete, item.container, item.slot);
  ksl.With(battle::kObjGreedPointer, [&] { ksl.Call(f_instance_destroy); });
}
