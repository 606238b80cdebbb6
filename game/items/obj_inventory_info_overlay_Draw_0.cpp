// obj_inventory_info_overlay, Draw: the info panel of the inventory item under the cursor.
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(draw_inventory_info);

KV_OBJECT_EVENT(obj_inventory_info_overlay, Draw, 0) { ksl.Call(ksl_Script_draw_inventory_info); }
