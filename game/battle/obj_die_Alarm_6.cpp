// obj_die, Alarm 6 (voracity, the die swallowed): it is hidden; the last one ends the feast.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(hidden);
KV_VARIABLE(voracity_last);
KV_VARIABLE(alarm);

KV_OBJECT_EVENT(obj_die, Alarm, 6) {
  ksl.self[v_hidden] = true;
  if (ksl.self[v_voracity_last].Get().Truth()) ksl.self[v_alarm][7] = 30;
}
