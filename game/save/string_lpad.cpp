// string_lpad(value, fill, length): the value's text with copies of the fill in front, so that a
// one-character fill brings it to the length; a longer text is never cut. An empty fill with a
// short text is the division by zero the scripts raise.
#include "runtime/Files/Code/KSL.h"

KV_FUNCTION(string);
KV_FUNCTION(string_length);
KV_FUNCTION(string_repeat);
KV_FUNCTION(int64);

KV_SCRIPT(string_lpad) {
  const ksl::Value text = ksl.Call(f_string, args[0]);
  const ksl::Value length = ksl.Call(f_string_length, text);
  if (!(length < args[2])) return text;
  const ksl::Value missing = ksl.Call(f_int64, args[2] - length);
  const ksl::Value count = ksl.Call(f_int64, missing / ksl.Call(f_int64, ksl.Call(f_string_length, args[1])));
  return ksl.Call(f_string_repeat, args[1], ksl.Call(f_int64, count)) + text;
}
