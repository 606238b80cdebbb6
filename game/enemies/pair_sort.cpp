// pair_sort(a, b): the comparator that puts the record with the largest `die_value` first.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(pair_sort);
KV_VARIABLE(die_value);

KV_SCRIPT(pair_sort) {
  const ksl::Scope a(args[0].Object());
  const ksl::Scope b(args[1].Object());
  return b[v_die_value].Get() - a[v_die_value].Get();
}

KV_GLOBAL_SCRIPT(pair_sort) {
  ksl.self[v_pair_sort] = ksl.Method(ksl_Script_pair_sort, ksl.self.Object());
  return ksl::Value();
}
