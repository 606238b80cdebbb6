// obj_room, user event 3: flags the room as on the path the hero-path search found, and every
// room back along the search's parent links to the room it started from.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(in_path);
KV_VARIABLE(parent);
KV_FUNCTION(event_user);

KV_OBJECT_EVENT(obj_room, Other, 13) {
  ksl.self[v_in_path] = true;
  const ksl::Value parent = ksl.self[v_parent].Get();
  if (parent.Truth()) ksl.With(parent, [&] { ksl.Call(f_event_user, 3); });
}
