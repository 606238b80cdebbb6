// die_value_pair(index, die_value): the constructor of a record that a stat (or a die) is sorted
// by with pair_sort; run on the new struct.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(die_value_pair);
KV_VARIABLE(index);
KV_VARIABLE(die_value);

KV_SCRIPT(die_value_pair) {
  ksl.self[v_index] = args[0];
  ksl.self[v_die_value] = args[1];
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(die_value_pair) {
  ksl.self[v_die_value_pair] = ksl.Method(ksl_Script_die_value_pair, ksl.self.Object());
  return ksl::Value();
}
