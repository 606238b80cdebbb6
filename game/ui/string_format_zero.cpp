// string_format_zero(value, length): the value's text with "0" put in front until it is `length`
// characters long (007); a longer text is left as it is.
#include <string>

#include "runtime/Files/Code/KSL.h"

KV_FUNCTION(string);
KV_FUNCTION(string_length);

KV_SCRIPT(string_format_zero) {
  const ksl::Value text = ksl.Call(f_string, args[0]);
  const int32_t missing = args[1].Int() - ksl.Call(f_string_length, text).Int();
  if (missing <= 0) return text;
  return (std::string(size_t(missing), '0') + text.Text()).c_str();
}
