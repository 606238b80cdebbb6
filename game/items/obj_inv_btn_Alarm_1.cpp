// obj_inv_btn, alarm 1: the obsidian tutorial's hint is over.
#include "game/items/SlotButton.h"

KV_GLOBAL(g_amsidian_tutorial);

KV_OBJECT_EVENT(obj_inv_btn, Alarm, 1) { ksl.global[v_g_amsidian_tutorial] = false; }
