// What the string built-ins share: walking texts by UTF-8 characters (a walk never passes the
// terminator) and string results built straight into their own storage.
#pragma once
#include <cstdint>
#include <cstring>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/UTF8.h"
#include "runtime/Files/Code/ValueText.h"

namespace math_builtins {

inline int32_t Text_ByteLength(const char* text) { return static_cast<int32_t>(strlen(text)); }

// The byte size of the character at p (1 to 4 by its lead byte, never past a terminator).
inline int32_t Text_CharSize(const char* p) {
  if (static_cast<unsigned char>(*p) < 0x80) return 1;
  int32_t size;
  UTF8_DecodeAt(p, &size);
  return size;
}

// The position `count` characters on from p, or the terminator when the text ends first.
inline const char* Text_Skip(const char* p, int64_t count) {
  for (; count > 0 && *p != '\0'; --count) p += Text_CharSize(p);
  return p;
}

// The start of the character before p (p above text): back over continuation bytes.
inline const char* Text_Previous(const char* text, const char* p) {
  do {
    --p;
  } while (p > text && (static_cast<unsigned char>(*p) & 0xC0) == 0x80);
  return p;
}

// result becomes a new string holding a copy of the bytes.
inline void StringResult_SetBytes(RValue* result, const char* bytes, int32_t length) {
  RValue_FreeIfRef(result);
  result->str = CountedString_CreateFromBytes(bytes, length);
  result->kind = KIND_STRING;
}
inline void StringResult_SetText(RValue* result, const char* text) {
  StringResult_SetBytes(result, text, Text_ByteLength(text));
}

// result becomes a new string that takes over the builder's block (an empty builder gives "").
// A block with much unused room is trimmed first, since strings often live long.
void StringResult_Adopt(RValue* result, TextBuilder* builder);

// A new result block of exactly `length` bytes and a terminator, for results whose length is
// known before they are written; null (reported) when the length is too large.
char* StringResult_Allocate(int64_t length);
// result becomes a new string that takes over a block from StringResult_Allocate.
void StringResult_AdoptBlock(RValue* result, char* block, int32_t length);
// The same for a block of `allocated` bytes of which the first `written` (and a terminator) were
// filled; a block with much unused room is trimmed first, since strings often live long.
void StringResult_AdoptWritten(RValue* result, char* block, int32_t written, int64_t allocated);

}  // namespace math_builtins
