// create_temp_die_spawn(val, anchored): a die-spawn record; a val of 0 becomes a roll of 1..6.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(val);
KV_VARIABLE(anchored);
KV_FUNCTION(irandom_range);

KV_SCRIPT(create_temp_die_spawn) {
  ksl::Value value = args[0];
  if (value == ksl::Value(0)) value = ksl.Call(f_irandom_range, 1, 6);
  ksl::Value record = ksl::NewStruct();
  ksl::Scope fields(record.Object());
  fields[v_val] = value;
  fields[v_anchored] = args[1];
  return record;
}
