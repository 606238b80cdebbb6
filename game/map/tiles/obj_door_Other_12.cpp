// obj_door, user event 2: closes the passage; each of the two rooms leaves the other's
// `neighbours` (a room that is not there deletes nothing).
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(parent_room);
KV_VARIABLE(second_parent_room);
KV_VARIABLE(neighbours);
KV_FUNCTION(ds_list_find_index);
KV_FUNCTION(ds_list_delete);

namespace {

void Forget(ksl::Context& ksl, const ksl::Value& room, const ksl::Value& other) {
  const ksl::Value list = ksl::TargetMember(room.Int(), v_neighbours.Id()).Get();
  const ksl::Value at = ksl.Call(f_ds_list_find_index, list, other);
  if (at >= ksl::Value(0)) ksl.Call(f_ds_list_delete, list, at);
}

}  // namespace

KV_OBJECT_EVENT(obj_door, Other, 12) {
  const ksl::Value first = ksl.self[v_parent_room].Get(), second = ksl.self[v_second_parent_room].Get();
  Forget(ksl, first, second);
  Forget(ksl, second, first);
}
