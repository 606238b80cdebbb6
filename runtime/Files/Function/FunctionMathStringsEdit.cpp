// The string built-ins that cut, insert, repeat and change bytes. Each computes its result's
// exact length first and writes straight into the new string's storage.
#include <cstring>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/SharedStrings.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionMathStringsSupport.h"

namespace math_builtins {

namespace {

int64_t AtLeastZero(int64_t value) { return value > 0 ? value : 0; }

// result becomes the bytes [a, a + aLength) followed by [b, b + bLength) and [c, c + cLength).
void SetJoined(RValue* result, const char* a, int64_t aLength, const char* b, int64_t bLength,
               const char* c, int64_t cLength) {
  // Summed in 64 bits so that three large lengths cannot wrap before StringResult_Allocate checks
  // the total.
  const int64_t length = aLength + bLength + cLength;
  char* block = StringResult_Allocate(length);
  // The size error is already reported here, and result keeps its old value.
  if (block == nullptr) return;
  memcpy(block, a, static_cast<size_t>(aLength));
  memcpy(block + aLength, b, static_cast<size_t>(bLength));
  memcpy(block + aLength + bLength, c, static_cast<size_t>(cLength));
  StringResult_AdoptBlock(result, block, static_cast<int32_t>(length));
}

}  // namespace

KV_BUILTIN(F_StringSetByteAt) {
  const char* text = KVGS(args, 0);
  // Widened before subtracting, since the lowest 32-bit index minus 1 would overflow.
  const int64_t offset = static_cast<int64_t>(KVGI32(args, 1)) - 1;
  const int32_t byte = KVGI32(args, 2);
  const int32_t length = Text_ByteLength(text);
  // Copied before the range check, so a bad index still leaves the unchanged text in result.
  StringResult_SetBytes(result, text, length);
  if (offset < 0 || offset >= length) {
    Error_Report("string_set_byte_at : index beyond end of string");
    return;
  }
  // Counts bytes, not characters, so this can change part of a multi-byte character. Only the low
  // 8 bits are kept: 321 stores 65.
  const_cast<char*>(result->str->text)[offset] = static_cast<char>(byte & 0xFF);
}

KV_BUILTIN(F_StringCopy) {
  const char* text = KVGS(args, 0);
  const char* from = Text_Skip(text, AtLeastZero(static_cast<int64_t>(KVGI32(args, 1)) - 1));
  // Walking on from `from` keeps `to` at or after it, so a count of 0 or less gives an empty
  // piece. For "hello", 2, 3 the piece runs from offset 1 to 4: "ell".
  const char* to = Text_Skip(from, AtLeastZero(KVGI32(args, 2)));
  RValue_SetShortBytes(result, from, static_cast<int32_t>(to - from));
}

KV_BUILTIN(F_StringDelete) {
  const char* text = KVGS(args, 0);
  const int32_t index = KVGI32(args, 1);
  const int32_t count = KVGI32(args, 2);
  const int32_t length = Text_ByteLength(text);
  // An index below 1 deletes nothing, whereas F_StringCopy treats it as 1.
  if (index < 1 || count <= 0) {
    StringResult_SetBytes(result, text, length);
    return;
  }
  const char* cut = Text_Skip(text, index - 1);
  const char* rest = Text_Skip(cut, count);
  // For "abcdef", 3, 2 cut is at offset 2 and rest at 4, giving "abef". An index past the end puts
  // both at the terminator, so the whole text is kept.
  SetJoined(result, text, cut - text, rest, text + length - rest, "", 0);
}

KV_BUILTIN(F_StringInsert) {
  const char* inserted = KVGS(args, 0);
  const char* text = KVGS(args, 1);
  // A position past the end stops at the terminator, which makes the insert an append.
  const char* at = Text_Skip(text, AtLeastZero(static_cast<int64_t>(KVGI32(args, 2)) - 1));
  SetJoined(result, text, at - text, inserted, Text_ByteLength(inserted), at, Text_ByteLength(at));
}

KV_BUILTIN(F_StringRepeat) {
  const char* text = KVGS(args, 0);
  const int32_t count = KVGI32(args, 1);
  const int64_t unit = Text_ByteLength(text);
  if (count <= 0 || unit == 0) {
    StringResult_SetBytes(result, "", 0);
    return;
  }
  // 100000 bytes repeated 100000 times is 10^10, too large for 32 bits but still exact here for
  // the size check.
  const int64_t length = unit * count;
  char* block = StringResult_Allocate(length);
  if (block == nullptr) return;
  for (int64_t at = 0; at < length; at += unit) memcpy(block + at, text, static_cast<size_t>(unit));
  StringResult_AdoptBlock(result, block, static_cast<int32_t>(length));
}

}  // namespace math_builtins
