// string_format_zero(value, length): the value's text with "0" in front up to the length
// characters (a sign is not treated apart: -5 to 3 reads 0-5).
#include <cmath>
#include <string>

#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(string_format_zero);
KV_FUNCTION(string);
KV_FUNCTION(string_length);

KV_SCRIPT(string_format_zero) {
  const ksl::Value text = ksl.Call(f_string, args[0]);
  const double missing = args[1].Real() - ksl.Call(f_string_length, text).Real();
  if (!(missing > 0)) return text;
  return ksl::Value((std::string(size_t(std::ceil(missing)), '0') + text.Text()).c_str());
}

KV_GLOBAL_SCRIPT(string_format_zero) {
  ksl.self[v_string_format_zero] = ksl.Method(ksl_Script_string_format_zero, ksl.self.Object());
  return ksl::Value();
}
