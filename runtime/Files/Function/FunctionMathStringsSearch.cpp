// The string built-ins that search a text. A match is a byte comparison of the search text and
// may start at any character start, so matches overlap; positions are 1-based characters and 0
// means "not found".
#include <cstring>

#include "runtime/Files/Base/TextSubstitution.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionMathStringsSupport.h"

namespace math_builtins {

namespace {

struct Needle {
  const char* text;
  size_t length;
  bool MatchesAt(const char* p) const {
    return length == 0 || (*p == text[0] && strncmp(p, text, length) == 0);
  }
};

// The position of the first match at or after `from` (which is character `position` of the
// text), up to the last byte where the needle still fits; 0 when none.
int64_t FindForward(const char* text, size_t textLength, const char* from, int64_t position,
                    const Needle& needle) {
  const char* last = text + (textLength - needle.length);
  for (const char* p = from; p <= last; p += Text_CharSize(p), ++position) {
    if (needle.MatchesAt(p)) return position;
    if (*p == '\0') break;
  }
  return 0;
}

// The position of the last match at or before `from` (character `position`), moving back one
// character at a time; 0 when the start is passed.
int64_t FindBackward(const char* text, const char* from, int64_t position, const Needle& needle) {
  for (const char* p = from;; --position) {
    if (needle.MatchesAt(p)) return position;
    if (p <= text) return 0;
    p = Text_Previous(text, p);
  }
}

void SetReplaced(RValue* result, RValue* args, bool replaceAll) {
  const char* text = KVGS(args, 0);
  const char* search = KVGS(args, 1);
  const char* replacement = KVGS(args, 2);
  TextBuilder builder;
  if (!String_ReplaceText(&builder, text, search, replacement, replaceAll)) return;
  StringResult_Adopt(result, &builder);
}

}  // namespace

KV_BUILTIN(F_StringPos) {
  const char* search = KVGS(args, 0);
  const char* text = KVGS(args, 1);
  const Needle needle{search, strlen(search)};
  const size_t textLength = strlen(text);
  const int64_t found =
      textLength < needle.length ? 0 : FindForward(text, textLength, text, 1, needle);
  RValue_AssignReal(result, static_cast<double>(found));
}

// A start past the end finds only an empty search text, at the position after the last
// character (where the walk really stopped, not the start asked for).
KV_BUILTIN(F_StringPosExt) {
  const char* search = KVGS(args, 0);
  const char* text = KVGS(args, 1);
  const int32_t startPosition = KVGI32(args, 2);
  const Needle needle{search, strlen(search)};
  const size_t textLength = strlen(text);
  if (startPosition < 0 || textLength < needle.length) {
    RValue_AssignReal(result, 0);
    return;
  }
  int64_t position = 1;
  const char* from = text;
  for (int32_t step = 1; step < startPosition && *from != '\0'; ++step, ++position) {
    from += Text_CharSize(from);
  }
  RValue_AssignReal(result,
                    static_cast<double>(FindForward(text, textLength, from, position, needle)));
}

KV_BUILTIN(F_StringLastPos) {
  const char* search = KVGS(args, 0);
  const char* text = KVGS(args, 1);
  const Needle needle{search, strlen(search)};
  const size_t textLength = strlen(text);
  if (textLength == 0 || textLength < needle.length) {
    RValue_AssignReal(result, 0);
    return;
  }
  const char* last = Text_Previous(text, text + textLength);
  const int64_t count = UTF8_Length(text);
  RValue_AssignReal(result, static_cast<double>(FindBackward(text, last, count, needle)));
}

// A start of 0 tries the first character with position 0, so it never reports a match.
KV_BUILTIN(F_StringLastPosExt) {
  const char* search = KVGS(args, 0);
  const char* text = KVGS(args, 1);
  const int32_t startPosition = KVGI32(args, 2);
  const Needle needle{search, strlen(search)};
  if (startPosition < 0 || strlen(text) < needle.length) {
    RValue_AssignReal(result, 0);
    return;
  }
  int64_t position = startPosition < 1 ? startPosition : 1;
  const char* from = text;
  for (int32_t step = 1; step < startPosition && *from != '\0'; ++step, ++position) {
    from += Text_CharSize(from);
  }
  RValue_AssignReal(result, static_cast<double>(FindBackward(text, from, position, needle)));
}

KV_BUILTIN(F_StringCount) {
  const char* search = KVGS(args, 0);
  const char* text = KVGS(args, 1);
  const Needle needle{search, strlen(search)};
  int64_t count = 0;
  for (const char* p = text; *p != '\0'; p += Text_CharSize(p)) {
    if (needle.MatchesAt(p)) ++count;
  }
  RValue_AssignReal(result, static_cast<double>(count));
}

KV_BUILTIN(F_StringStartsWith) {
  const char* text = KVGS(args, 0);
  const char* prefix = KVGS(args, 1);
  const size_t length = strlen(prefix);
  RValue_AssignBool(result, strlen(text) >= length && memcmp(text, prefix, length) == 0);
}

KV_BUILTIN(F_StringEndsWith) {
  const char* text = KVGS(args, 0);
  const char* suffix = KVGS(args, 1);
  const size_t textLength = strlen(text);
  const size_t length = strlen(suffix);
  RValue_AssignBool(result,
                    textLength >= length && memcmp(text + textLength - length, suffix, length) == 0);
}

KV_BUILTIN(F_StringReplace) { SetReplaced(result, args, false); }

KV_BUILTIN(F_StringReplaceAll) { SetReplaced(result, args, true); }

}  // namespace math_builtins
