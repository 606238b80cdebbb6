// The string built-ins that turn values into text: the text form of a value or a format with
// its placeholders filled, a number laid out with a width and decimals, and "#" line breaks.
#include <charconv>
#include <cstring>

#include "runtime/Files/Base/TextSubstitution.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/SharedStrings.h"
#include "runtime/Files/Code/ValueText.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionMathStringsElements.h"
#include "runtime/Files/Function/FunctionMathStringsSupport.h"
#include "runtime/Platform/MemoryManager.h"

namespace math_builtins {

namespace {

// Fills the placeholders of format with the texts of values[first] onward.
void SetSubstituted(RValue* result, const char* format, RValue* values, int32_t first,
                    int32_t count) {
  ElementTexts texts(values, first, count);
  TextBuilder builder;
  if (!String_SubstitutePlaceholders(&builder, format, count, texts.Get())) return;
  StringResult_Adopt(result, &builder);
}

// The text form that needs no new string: a string's is the string itself (a string's text never
// changes in place), a whole number's from 0 to 9 the shared string of its digit. The two make
// most of what string() is asked for in a frame, and each made and freed a block. False for any
// other value, and for a string the text form would not give whole (a zero byte in it) or would
// quote (printed inside a container's text).
bool SetSharedText(RValue* result, const RValue* value) {
  if (value->kind == KIND_STRING) {
    const CountedString* text = value->str;
    if (text == nullptr || text->text == nullptr || ValueText_InContainer() ||
        std::strlen(text->text) != static_cast<size_t>(text->length & ~COUNTED_STRING_LITERAL)) {
      return false;
    }
    RValue held;
    RValue_CopyConstruct(&held, value);  // the reference is taken before the result lets go
    RValue_FreeIfRef(result);
    result->str = held.str;
    result->kind = KIND_STRING;
    return true;
  }
  if (value->kind == KIND_NUMBER && value->real >= 0 && value->real <= 9 &&
      value->real == static_cast<double>(static_cast<int32_t>(value->real))) {
    const char digit = static_cast<char>('0' + static_cast<int32_t>(value->real));
    RValue_SetShortBytes(result, &digit, 1);
    return true;
  }
  return false;
}

// The text is written into a string block past its header words: one allocation for the
// result, where a text adopted takes a second for its header.
void SetValueText(RValue* result, const RValue* value) {
  if (SetSharedText(result, value)) return;
  constexpr int32_t kHeader = static_cast<int32_t>(kCountedStringTextOffset);
  ValueTextCursor cursor;
  cursor.headroom = kHeader;
  cursor.capacity = 64 - kHeader;  // the block fills a 64-byte element: a number's text fits
  cursor.start = static_cast<char*>(KV_ALLOC(static_cast<uint64_t>(kHeader + cursor.capacity))) + kHeader;
  cursor.position = cursor.start;
  *cursor.position = '\0';
  RValue_AppendText(&cursor, value);
  const auto length = static_cast<int32_t>(cursor.position - cursor.start);
  char* block = cursor.start - kHeader;
  const int64_t unused = cursor.capacity - 1 - length;
  if (unused > 64 && unused > length / 4) {  // trimmed, as a long result often lives long
    block = static_cast<char*>(KV_REALLOC(block, static_cast<uint64_t>(kHeader + length) + 1));
  }
  CountedString* text = CountedString_AdoptBlock(reinterpret_cast<CountedStringBlock*>(block), length);
  RValue_FreeIfRef(result);
  result->str = text;
  result->kind = KIND_STRING;
}

// x in fixed notation with `decimals` digits after the point, right-aligned in `width`
// characters. The digits are those of the C runtime's "%f" (exact, rounded to nearest), made
// without the C locale so that no thread's locale setting can change the decimal point.
void SetLaidOut(RValue* result, double x, int64_t width, int32_t decimals) {
  constexpr int32_t kLongestWhole = 330;  // sign, 309 digits of DBL_MAX, point and slack
  char inlineDigits[kLongestWhole + 64];
  const int64_t digitRoom = kLongestWhole + static_cast<int64_t>(decimals);
  if (!Text_CheckResultSize(digitRoom) || !Text_CheckResultSize(width)) return;
  char* digits = digitRoom <= static_cast<int64_t>(sizeof inlineDigits)
                     ? inlineDigits
                     : static_cast<char*>(KV_ALLOC(static_cast<uint64_t>(digitRoom)));
  const std::to_chars_result written =
      std::to_chars(digits, digits + digitRoom, x, std::chars_format::fixed, decimals);
  const int64_t digitCount = written.ptr - digits;
  const int64_t length = width > digitCount ? width : digitCount;
  if (char* block = StringResult_Allocate(length)) {
    memset(block, ' ', static_cast<size_t>(length - digitCount));
    memcpy(block + length - digitCount, digits, static_cast<size_t>(digitCount));
    StringResult_AdoptBlock(result, block, static_cast<int32_t>(length));
  }
  if (digits != inlineDigits) KV_FREE(digits);
}

}  // namespace

KV_BUILTIN(F_String) {
  const RValue* first = BuiltinArg(args, argc, 0);
  if (argc > 1 && first->kind == KIND_STRING) {
    SetSubstituted(result, KVGS(args, 0), args, 1, argc - 1);
    return;
  }
  SetValueText(result, first);
}

KV_BUILTIN(F_StringExt) {
  const RValue* format = BuiltinArg(args, argc, 0);
  const RValue* values = BuiltinArg(args, argc, 1);
  if (RValue_Kind(format) != KIND_STRING) {
    Error_Report("string_ext :: argument 0 is not a string");
    return;
  }
  if (RValue_Kind(values) != KIND_ARRAY || values->arr == nullptr) {
    Error_Report("string_ext :: argument 1 is not an array");
    return;
  }
  SetSubstituted(result, RValue_AsStringOrEmpty(format), values->arr->elements, 0,
                 values->arr->length);
}

KV_BUILTIN(F_StringFormat) {
  const RValue* value = BuiltinArg(args, argc, 0);
  if (RValue_Kind(value) == KIND_STRING) {
    const uint32_t flags = result->flags;
    RValue_CopyConstruct(result, value);
    result->flags = flags;
    return;
  }
  const double x = KVGR(args, 0);
  const int32_t total = KVGI32(args, 1);
  const int32_t decimals = KVGI32(args, 2);
  const int64_t wholeWidth = total > 0 ? total : 0;
  const int32_t decimalCount = decimals > 0 ? decimals : 0;
  const int64_t width = wholeWidth + decimalCount + (decimalCount > 0 ? 1 : 0);
  SetLaidOut(result, x, width, decimalCount);
}

// "#" becomes "\r\n"; "\#" becomes "#". Any other backslash is kept.
KV_BUILTIN(F_StringHashToNewline) {
  const char* text = KVGS(args, 0);
  const int64_t length = Text_ByteLength(text);
  char* block = StringResult_Allocate(2 * length);
  if (block == nullptr) return;
  char* out = block;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '#') {
      *out++ = '\r';
      *out++ = '\n';
    } else if (*p == '\\' && p[1] == '#') {
      *out++ = '#';
      ++p;
    } else {
      *out++ = *p;
    }
  }
  *out = '\0';
  StringResult_AdoptWritten(result, block, static_cast<int32_t>(out - block), 2 * length);
}

}  // namespace math_builtins
