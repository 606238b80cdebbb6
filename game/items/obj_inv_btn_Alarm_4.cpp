// obj_inv_btn, alarm 4: the item bumps.
#include "game/items/SlotButton.h"

KV_VARIABLE(bump_time);

KV_OBJECT_EVENT(obj_inv_btn, Alarm, 4) { ksl.self[v_bump_time] = 10; }
