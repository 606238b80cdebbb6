// obj_battle, User event 13: builds the necromancer's death picture `arr_necrodeath`. Empty until
// the picture's own code comes; the finale's upkeep raises it once, and the burst of User event 14
// reads the picture only once this event has set it.
#include "runtime/Files/Code/KSL.h"

KV_OBJECT_EVENT(obj_battle, Other, 23) {}
