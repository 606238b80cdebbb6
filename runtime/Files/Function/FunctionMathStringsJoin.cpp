// The string built-ins that join values' texts, and the one that calls a function for each
// character. Joined results are sized exactly before they are written.
#include <cstring>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionMathArraySupport.h"
#include "runtime/Files/Function/FunctionMathStringsElements.h"
#include "runtime/Files/Function/FunctionMathStringsSupport.h"

namespace math_builtins {

namespace {

// result becomes the texts, in order, with the delimiter between two of them.
void SetJoined(RValue* result, const char* const* texts, int32_t count, const char* delimiter) {
  const int64_t delimiterLength = Text_ByteLength(delimiter);
  int64_t length = count > 1 ? delimiterLength * (count - 1) : 0;
  for (int32_t i = 0; i < count; ++i) length += Text_ByteLength(texts[i]);
  char* block = StringResult_Allocate(length);
  if (block == nullptr) return;
  char* out = block;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) {
      memcpy(out, delimiter, static_cast<size_t>(delimiterLength));
      out += delimiterLength;
    }
    const size_t size = strlen(texts[i]);
    memcpy(out, texts[i], size);
    out += size;
  }
  StringResult_AdoptBlock(result, block, static_cast<int32_t>(length));
}

// Joins the range of the array in argument `arrayIndex` picked by the arguments after it.
void SetJoinedRange(RValue* result, RValue* args, int32_t argc, int32_t arrayIndex,
                    const char* delimiter, const char* notAnArray) {
  const RValue* list = BuiltinArg(args, argc, arrayIndex);
  if (RValue_Kind(list) != KIND_ARRAY || list->arr == nullptr) {
    Error_Report("%s", notAnArray);
    return;
  }
  RefDynamicArrayOfRValue* array = list->arr;
  const double offset = argc > arrayIndex + 1 ? KVGR(args, arrayIndex + 1) : 0;
  const double length = argc > arrayIndex + 2 ? KVGR(args, arrayIndex + 2) : array->length;
  const math_arrays::ArrayRange range = math_arrays::ArrayRange_Compute(array->length, offset, length);
  ElementTexts texts(array->elements, range.start, range.count, range.step);
  SetJoined(result, texts.Get(), range.count, delimiter);
}

// Releases the values a callback walk made, also when a script exception leaves the walk.
struct CallbackValues {
  RValue character;
  RValue position;
  RValue result;
  CallbackValues() {
    character.flags = position.flags = result.flags = 0;
    RValue_InitUndefined(&character);
    RValue_FromReal(&position, 0);
    RValue_InitUndefined(&result);
  }
  ~CallbackValues() {
    RValue_FreeIfRef(&character);
    RValue_FreeIfRef(&result);
  }
  CallbackValues(const CallbackValues&) = delete;
  CallbackValues& operator=(const CallbackValues&) = delete;
};

}  // namespace

KV_BUILTIN(F_StringConcat) {
  if (argc < 1) {
    Error_Report("string_contact :: needs at least 1 argument to operate on");
    return;
  }
  ElementTexts texts(args, 0, argc);
  SetJoined(result, texts.Get(), argc, "");
}

KV_BUILTIN(F_StringJoin) {
  if (argc < 2) {
    StringResult_SetBytes(result, "", 0);
    return;
  }
  const char* delimiter = KVGS(args, 0);
  ElementTexts texts(args, 1, argc - 1);
  SetJoined(result, texts.Get(), argc - 1, delimiter);
}

KV_BUILTIN(F_StringConcatExt) {
  SetJoinedRange(result, args, argc, 0, "", "string_build_ext :: argument 0 is not an array");
}

KV_BUILTIN(F_StringJoinExt) {
  if (argc < 2) {
    StringResult_SetBytes(result, "", 0);
    return;
  }
  const char* delimiter = KVGS(args, 0);
  SetJoinedRange(result, args, argc, 1, delimiter, "string_build_ext :: argument 1 is not an array");
}

// func(character, position) for each character of the range, positions 1-based. A positive
// start position counts from 1, a negative one from the end (-1 the last character).
KV_BUILTIN(F_StringForeach) {
  const char* text = KVGS(args, 0);
  RValue* function = Arg_GetMethod(args, 1, true);
  if (function == nullptr) return;
  const auto characterCount = static_cast<int32_t>(UTF8_Length(text));
  double start = argc > 2 ? KVGR(args, 2) : 1;
  if (start > 0) {
    start -= 1;
  } else if (start == 0) {
    start = 0;
  }
  const double length = argc > 3 ? KVGR(args, 3) : characterCount;
  const math_arrays::ArrayRange range = math_arrays::ArrayRange_Compute(characterCount, start, length);
  if (range.count <= 0) return;

  const char* p = Text_Skip(text, range.start);
  CallbackValues values;
  RValue* callArguments[2] = {&values.character, &values.position};
  int32_t position = range.start + 1;
  for (int32_t visited = 0; visited < range.count; ++visited) {
    StringResult_SetBytes(&values.character, p, Text_CharSize(p));
    RValue_FromReal(&values.position, position);
    KVC_CallMethod(self, other, &values.result, 2, function, callArguments);
    RValue_AssignUndefined(&values.result);
    position += range.step;
    if (visited + 1 < range.count) p = range.step > 0 ? p + Text_CharSize(p) : Text_Previous(text, p);
  }
}

}  // namespace math_builtins
