// obj_comp_popup, Create: the blacksmith's stats panel draws over the slot buttons.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(depth);

KV_OBJECT_EVENT(obj_comp_popup, Create, 0) { ksl.self[v_depth] = -15; }
