// status_sort(a, b): orders status-effect records left to right, by `fx_x`.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(status_sort);
KV_FUNCTION(variable_struct_get);

KV_SCRIPT(status_sort) {
  return ksl.Call(f_variable_struct_get, args[0], "fx_x") - ksl.Call(f_variable_struct_get, args[1], "fx_x");
}

KV_GLOBAL_SCRIPT(status_sort) {
  ksl.self[v_status_sort] = ksl.Method(ksl_Script_status_sort, ksl.self.Object());
  return ksl::Value();
}
