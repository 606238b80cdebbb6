// string_width_tags(text): the text's width in the drawing font less its brace tags, each
// counted as three undrawn "{" widths.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(string_width_tags);
KV_FUNCTION(string_width);
KV_FUNCTION(string_count);

KV_SCRIPT(string_width_tags) {
  const ksl::Value braces = ksl.Call(f_string_count, "{", args[0]);
  return ksl.Call(f_string_width, args[0]) - braces * ksl::Value(3) * ksl.Call(f_string_width, "{");
}

KV_GLOBAL_SCRIPT(string_width_tags) {
  ksl.self[v_string_width_tags] = ksl.Method(ksl_Script_string_width_tags, ksl.self.Object());
  return ksl::Value();
}
