// The string built-ins that measure a text and read one character or byte of it. Positions are
// 1-based and count characters; an index below 1 reads the first character.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/SharedStrings.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionMathStringsSupport.h"

namespace math_builtins {

namespace {

// The 0-based character position an index argument names: index - 1, at least 0.
int64_t CharacterOffset(RValue* args, int32_t index) {
  const int64_t position = static_cast<int64_t>(KVGI32(args, index)) - 1;
  return position > 0 ? position : 0;
}

// Walks `offset` characters; *pastEnd is set when the text ends before the walk does.
const char* WalkTo(const char* text, int64_t offset, bool* pastEnd) {
  const char* p = text;
  for (; offset > 0; --offset) {
    if (*p == '\0') {
      *pastEnd = true;
      return p;
    }
    p += Text_CharSize(p);
  }
  *pastEnd = false;
  return p;
}

}  // namespace

KV_BUILTIN(F_StringLength) {
  RValue_AssignReal(result, static_cast<double>(UTF8_Length(KVGS(args, 0))));
}

KV_BUILTIN(F_StringByteLength) { RValue_AssignReal(result, Text_ByteLength(KVGS(args, 0))); }

KV_BUILTIN(F_StringCharAt) {
  const char* text = KVGS(args, 0);
  bool pastEnd;
  const char* p = WalkTo(text, CharacterOffset(args, 1), &pastEnd);
  RValue_SetShortBytes(result, p, pastEnd || *p == '\0' ? 0 : Text_CharSize(p));
}

KV_BUILTIN(F_StringOrdAt) {
  const char* text = KVGS(args, 0);
  bool pastEnd;
  const char* p = WalkTo(text, CharacterOffset(args, 1), &pastEnd);
  if (pastEnd) {
    RValue_AssignReal(result, -1);
    return;
  }
  RValue_AssignReal(result, UTF8_PeekChar(p));
}

// An empty text has no byte to give: 0.
KV_BUILTIN(F_StringByteAt) {
  const char* text = KVGS(args, 0);
  const int32_t length = Text_ByteLength(text);
  int64_t offset = CharacterOffset(args, 1);
  if (offset > length - 1) offset = length - 1;
  const int32_t byte = offset >= 0 ? static_cast<unsigned char>(text[offset]) : 0;
  RValue_AssignReal(result, byte);
}

}  // namespace math_builtins
