// The string built-ins that split a text into an array of pieces.
#include <cstring>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionMathStringsElements.h"
#include "runtime/Files/Function/FunctionMathStringsSupport.h"

namespace math_builtins {

namespace {

struct SplitOptions {
  bool removeEmpty = false;
  double maxSplits = 2147483647.0;
};

SplitOptions ReadSplitOptions(RValue* args, int32_t argc) {
  SplitOptions options;
  if (argc > 2) options.removeEmpty = KVGB(args, 2);
  if (argc > 3) options.maxSplits = KVGR(args, 3);
  return options;
}

// The delimiters of one split: matched in order at each character start.
struct Delimiters {
  const char* const* texts;
  const size_t* lengths;
  int32_t count;
  size_t shortest;  // of the non-empty ones; 0 when there is none

  // The length of the first non-empty delimiter that fits in `remaining` bytes and matches at
  // p, or 0.
  size_t MatchAt(const char* p, size_t remaining) const {
    for (int32_t i = 0; i < count; ++i) {
      const size_t length = lengths[i];
      if (length != 0 && length <= remaining && memcmp(p, texts[i], length) == 0) return length;
    }
    return 0;
  }
};

// Walks the text and hands each piece to visit(start, length), the rest after the last cut
// last; empty pieces are left out when asked. A cut counts as a split also when its empty piece
// is left out. Returns the number of pieces handed over.
template <typename Visit>
int32_t VisitPieces(const char* text, const Delimiters& delimiters, const SplitOptions& options,
                    Visit visit) {
  int32_t pieces = 0;
  auto hand = [&](const char* start, const char* end) {
    if (end == start && options.removeEmpty) return;
    visit(start, static_cast<int32_t>(end - start));
    ++pieces;
  };
  const char* end = text + strlen(text);
  const char* cut = text;
  const char* p = text;
  double splits = 0;
  while (splits < options.maxSplits && delimiters.shortest != 0 &&
         static_cast<size_t>(end - p) >= delimiters.shortest) {
    const size_t matched = delimiters.MatchAt(p, static_cast<size_t>(end - p));
    if (matched == 0) {
      p += Text_CharSize(p);
      continue;
    }
    hand(cut, p);
    p += matched;
    cut = p;
    ++splits;
  }
  hand(cut, end);
  return pieces;
}

// result becomes a new array (owned by the current array owner) of the pieces.
void SetPieces(RValue* result, const char* text, const Delimiters& delimiters,
               const SplitOptions& options) {
  const int32_t count = VisitPieces(text, delimiters, options, [](const char*, int32_t) {});
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  array->owner = g_CurrentArrayOwner;
  if (count > 0) array->Grow(count);
  int32_t index = 0;
  VisitPieces(text, delimiters, options, [&](const char* start, int32_t length) {
    RValue* element = array->ElementAt(index++);
    element->str = CountedString_CreateFromBytes(start, length);
    element->kind = KIND_STRING;
  });
  RValue_FreeIfRef(result);
  result->arr = array;
  result->kind = KIND_ARRAY;
}

void SetWhole(RValue* result, const char* text) {
  const Delimiters none{nullptr, nullptr, 0, 0};
  SplitOptions whole;
  SetPieces(result, text, none, whole);
}

}  // namespace

KV_BUILTIN(F_StringSplit) {
  const char* text = KVGS(args, 0);
  const char* delimiter = KVGS(args, 1);
  const SplitOptions options = ReadSplitOptions(args, argc);
  const size_t length = strlen(delimiter);
  if (!(options.maxSplits > 0) || length == 0) {
    SetWhole(result, text);
    return;
  }
  const Delimiters delimiters{&delimiter, &length, 1, length};
  SetPieces(result, text, delimiters, options);
}

KV_BUILTIN(F_StringSplitExt) {
  const char* text = KVGS(args, 0);
  const RValue* list = BuiltinArg(args, argc, 1);
  if (RValue_Kind(list) != KIND_ARRAY || list->arr == nullptr) {
    Error_Report("string_split_ext :: argument 1 is not an array");
    return;
  }
  const SplitOptions options = ReadSplitOptions(args, argc);
  if (!(options.maxSplits > 0)) {
    SetWhole(result, text);
    return;
  }
  const int32_t count = list->arr->length;
  ElementTexts texts(list->arr->elements, 0, count);
  size_t inlineLengths[16];
  size_t* lengths =
      count <= 16 ? inlineLengths
                  : static_cast<size_t*>(KV_ALLOC(sizeof(size_t) * static_cast<uint64_t>(count)));
  size_t shortest = 0;
  for (int32_t i = 0; i < count; ++i) {
    lengths[i] = strlen(texts.Get()[i]);
    if (lengths[i] != 0 && (shortest == 0 || lengths[i] < shortest)) shortest = lengths[i];
  }
  const Delimiters delimiters{texts.Get(), lengths, count, shortest};
  SetPieces(result, text, delimiters, options);
  if (lengths != inlineLengths) KV_FREE(lengths);
}

}  // namespace math_builtins
