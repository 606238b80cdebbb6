// obj_room, Clean Up: the node's two lists go with it (a floor's start destroys every node of the
// floor before, so nothing else would free them).
#include <initializer_list>

#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(neighbours);
KV_VARIABLE(adjacent);
KV_FUNCTION(ds_exists);
KV_FUNCTION(ds_list_destroy);

KV_OBJECT_EVENT(obj_room, CleanUp, 0) {
  constexpr int32_t kList = 2;  // ds_type_list
  for (const ksl::Name* list : {&v_neighbours, &v_adjacent}) {
    const ksl::Value id = ksl.self[*list].Get();
    if (id.IsNumber() && ksl.Call(f_ds_exists, id, kList).Truth()) ksl.Call(f_ds_list_destroy, id);
  }
}
