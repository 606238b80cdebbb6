// obj_inv_btn, alarm 2: the healing a food item left to apply.
#include "game/items/SlotButton.h"

KV_VARIABLE(pan_heal);

KV_DECLARE_SCRIPT(heal);

KV_OBJECT_EVENT(obj_inv_btn, Alarm, 2) {
  ksl.Call(ksl_Script_heal, 0, ksl.self[v_pan_heal].Get());
  ksl.self[v_pan_heal] = 0;
}
