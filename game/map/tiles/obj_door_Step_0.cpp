// obj_door, Step: the drawbridge's animation runs toward raised (0) or lowered (max_time) and
// rests at either end.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(time);
KV_VARIABLE(max_time);
KV_VARIABLE(opening);

KV_OBJECT_EVENT(obj_door, Step, 0) {
  auto& self = ksl.self;
  const ksl::Value time = self[v_time].Get();
  if (!time.Truth() || !(time < self[v_max_time].Get())) return;
  self[v_time] = time + ksl::Value(self[v_opening].Get().Truth() ? -1 : 1);
}
