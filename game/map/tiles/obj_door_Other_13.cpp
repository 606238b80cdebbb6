// obj_door, user event 3: opens the passage; each of the two rooms joins the other's
// `neighbours`, once: a door opened twice and then closed must leave the rooms apart.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(parent_room);
KV_VARIABLE(second_parent_room);
KV_VARIABLE(neighbours);
KV_FUNCTION(ds_list_find_index);
KV_FUNCTION(ds_list_add);

namespace {

void Join(ksl::Context& ksl, const ksl::Value& room, const ksl::Value& other) {
  const ksl::Value list = ksl::TargetMember(room.Int(), v_neighbours.Id()).Get();
  if (ksl.Call(f_ds_list_find_index, list, other) < ksl::Value(0)) ksl.Call(f_ds_list_add, list, other);
}

}  // namespace

KV_OBJECT_EVENT(obj_door, Other, 13) {
  const ksl::Value first = ksl.self[v_parent_room].Get(), second = ksl.self[v_second_parent_room].Get();
  Join(ksl, first, second);
  Join(ksl, second, first);
}
