// The string built-ins that cut white space from the ends of a text.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionMathStringsSupport.h"

namespace math_builtins {

namespace {

// The white space of the trim functions: the control blanks, the space, NEL, NBSP, the Unicode
// space separators, the zero-width characters up to U+200D, the line and paragraph separators,
// the word joiner and the byte-order mark.
bool IsTrimSpace(uint32_t c) {
  if (c < 0x80) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
  switch (c) {
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x180E:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x2060:
    case 0x3000:
    case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200D;
  }
}

const char* SkipLeadingSpace(const char* p) {
  for (;;) {
    const char* next = p;
    if (*p == '\0' || !IsTrimSpace(UTF8_DecodeChar(&next))) return p;
    p = next;
  }
}

// The end of the last character that is not white space (the start when there is none).
const char* EndOfContent(const char* p) {
  const char* end = p;
  while (*p != '\0') {
    if (!IsTrimSpace(UTF8_DecodeChar(&p))) end = p;
  }
  return end;
}

void SetTrimmed(RValue* result, const char* text, bool start, bool end) {
  const char* from = start ? SkipLeadingSpace(text) : text;
  const char* to = end ? EndOfContent(from) : from + Text_ByteLength(from);
  StringResult_SetBytes(result, from, static_cast<int32_t>(to - from));
}

}  // namespace

KV_BUILTIN(F_StringTrimStart) { SetTrimmed(result, KVGS(args, 0), true, false); }
KV_BUILTIN(F_StringTrimEnd) { SetTrimmed(result, KVGS(args, 0), false, true); }
KV_BUILTIN(F_StringTrim) { SetTrimmed(result, KVGS(args, 0), true, true); }

}  // namespace math_builtins
