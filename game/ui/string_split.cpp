// The game's own string_split(text, delimiter), reached as a value (calls by name reach the
// built-in): the parts between the delimiters, the number 0 when none was found. Each cut removes
// the part and one character, so with a longer delimiter later parts keep its remaining
// characters; at most 10000 cuts.
#include "runtime/Files/Code/KSL.h"

KV_FUNCTION(string_pos);
KV_FUNCTION(string_copy);
KV_FUNCTION(string_delete);
KV_FUNCTION(string_length);

KV_SCRIPT(string_split) {
  const ksl::Value delimiter = args[1];
  ksl::Value rest = args[0] + delimiter;
  ksl::Value result = 0;
  int32_t parts = 0;
  for (int32_t i = 0; i < 10000; ++i) {
    const ksl::Value at = ksl.Call(f_string_pos, delimiter, rest);
    if (at == ksl::Value(0)) break;
    const ksl::Value part = ksl.Call(f_string_copy, rest, 1, at - ksl::Value(1));
    if (part != delimiter) {
      RValue_Assign(Array_WriteElement(result.Raw(), parts++), part.Raw());
    }
    rest = ksl.Call(f_string_delete, rest, 1, ksl.Call(f_string_length, part) + ksl::Value(1));
  }
  return result;
}
