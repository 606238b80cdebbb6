// obj_cell, Destroy: the cell's neighbour list goes with it.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(neighbours);
KV_FUNCTION(ds_list_destroy);

KV_OBJECT_EVENT(obj_cell, Destroy, 0) { ksl.Call(f_ds_list_destroy, ksl.self[v_neighbours].Get()); }
