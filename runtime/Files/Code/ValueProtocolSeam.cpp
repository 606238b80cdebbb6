/*
 * Converts a value to a number through a replaceable hook, with a plain reading by kind when the
 * hook gives no usable number. The hook is tried first, and whatever it leaves in the output is
 * released before the fallback writes there. The caller gets a number kind either way.
 */
#include "runtime/Files/Code/ValueProtocolSeam.h"

#include <cmath>
#include <cstdlib>

#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/RValue.h"

ValueProtocolHooks g_ValueProtocol = {ValueProtocol_ToNumber, nullptr};

static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The whole text (blanks around it allowed) read as a number; anything else is NaN.
static double ReadWholeText(const char* text) {
  // No text and blank text both read as 0, while text with anything left over, such as "5x", is
  // NaN.
  if (!text) return 0.0;
  while (IsSpace(*text)) ++text;
  if (!*text) return 0.0;
  char* end = nullptr;
  double number = strtod(text, &end);
  if (end == text) return NAN;
  while (IsSpace(*end)) ++end;
  return *end ? NAN : number;
}

void Value_ToNumber(RValue* out, const RValue* value, bool wide) {
  out->flags = 0;
  if (g_ValueProtocol.toNumber && g_ValueProtocol.toNumber(out, value, wide)) {
    uint32_t kind = RValue_Kind(out);
    // Other kinds don't count as a number even if the hook reported success.
    if (kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL) return;
    RValue_FreeIfRef(out);
  }
  double number = NAN;
  switch (RValue_Kind(value)) {
    case KIND_NUMBER:
    case KIND_BOOL:
      number = value->real;
      break;
    case KIND_INT32:
    case KIND_REF:
      number = value->i32;
      break;
    case KIND_INT64:
      // Kept as an int64, because a double would round values beyond 2^53.
      out->i64 = value->i64;
      out->kind = KIND_INT64;
      return;
    case KIND_STRING:
      number = ReadWholeText(value->str ? value->str->text : nullptr);
      break;
    default:
      break;
  }
  out->real = number;
  out->kind = KIND_NUMBER;
}
