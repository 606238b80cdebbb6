// obj_die, User event 1 (hover start): no hover while a change of colour is pending.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(alarm);
KV_FUNCTION(event_inherited);

KV_OBJECT_EVENT(obj_die, Other, 11) {
  if (ksl.self[v_alarm][1].Get() > ksl::Value(0)) return;
  ksl.Call(f_event_inherited);
}
