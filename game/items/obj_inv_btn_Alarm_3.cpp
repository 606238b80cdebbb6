// obj_inv_btn, alarm 3: the item has been consumed; the button stops being drawn.
#include "game/items/SlotButton.h"

KV_VARIABLE(consumed);

KV_OBJECT_EVENT(obj_inv_btn, Alarm, 3) { ksl.self[v_consumed] = true; }
