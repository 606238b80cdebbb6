// obj_die, Alarm 0: the die is removed, out of its nest list first.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(nest);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(die_delete);

KV_OBJECT_EVENT(obj_die, Alarm, 0) {
  if (ksl.self[v_nest].Get() != ksl::Value(-1)) ksl.Call(ksl_Script_die_delete);
  ksl.Call(f_instance_destroy);
}
