// Placeholder filling and text replacement. The scans step by UTF-8 characters (a step never
// passes a terminator, even in cut-short text) and copy untouched stretches in one piece.
#include "runtime/Files/Base/TextSubstitution.h"

#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/UTF8.h"
#include "runtime/Files/Code/ValueText.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* NextCharacter(const char* p) {
  int32_t size;
  UTF8_DecodeAt(p, &size);
  return p + size;
}

void AppendSpan(TextBuilder* out, const char* from, const char* to) {
  out->Append(from, static_cast<int32_t>(to - from));
}

}  // namespace

bool Text_CheckResultSize(int64_t bytes) {
  if (bytes <= TEXT_RESULT_MAX_BYTES) return true;
  Error_Report("text result of %lld bytes is too long", static_cast<long long>(bytes));
  return false;
}

// Placeholder i is "{%d}" printed into six bytes: "{0}" to "{999}" whole, and from 1000 on the
// first five characters only. So a leading "0" spells only "{0}", one to three digits need the
// closing brace, and four digits D spell "{D" whatever follows; indexes that share those four
// digits (D, 10D, 100D ...) are larger than D, so D is the first to match when any does.
int32_t String_MatchPlaceholder(const char* text, int32_t count, int32_t* length) {
  if (count <= 0 || text[0] != '{' || !IsDigit(text[1])) return -1;
  if (text[1] == '0') {
    if (text[2] != '}') return -1;
    *length = 3;
    return 0;
  }
  int32_t digits = 0;
  int32_t value = 0;
  while (digits < 4 && IsDigit(text[1 + digits])) {
    value = value * 10 + (text[1 + digits] - '0');
    ++digits;
  }
  if (value >= count) return -1;
  if (digits == 4) {
    *length = 5;
    return value;
  }
  if (text[1 + digits] != '}') return -1;
  *length = digits + 2;
  return value;
}

bool String_SubstitutePlaceholders(TextBuilder* out, const char* format, int32_t count,
                                   const char* const* arguments) {
  if (format == nullptr) return true;
  const int32_t formatLength = static_cast<int32_t>(strlen(format));
  if (count <= 0) {
    out->Append(format, formatLength);
    return true;
  }
  out->Reserve(formatLength);
  int64_t total = formatLength;
  const char* copyStart = format;
  const char* p = format;
  while (*p != '\0') {
    int32_t length;
    int32_t index = *p == '{' ? String_MatchPlaceholder(p, count, &length) : -1;
    if (index < 0) {
      p = NextCharacter(p);
      continue;
    }
    const char* argument = arguments[index] != nullptr ? arguments[index] : "";
    const int32_t argumentLength = static_cast<int32_t>(strlen(argument));
    total += argumentLength - length;
    if (!Text_CheckResultSize(total)) return false;
    AppendSpan(out, copyStart, p);
    out->Append(argument, argumentLength);
    p += length;
    copyStart = p;
  }
  AppendSpan(out, copyStart, p);
  return true;
}

bool String_ReplaceText(TextBuilder* out, const char* text, const char* search,
                        const char* replacement, bool replaceAll) {
  if (text == nullptr) return true;
  const int32_t textLength = static_cast<int32_t>(strlen(text));
  const size_t searchLength = search != nullptr ? strlen(search) : 0;
  if (searchLength == 0) {
    out->Append(text, textLength);
    return true;
  }
  if (replacement == nullptr) replacement = "";
  const int32_t replacementLength = static_cast<int32_t>(strlen(replacement));
  out->Reserve(textLength);
  int64_t total = textLength;
  const char first = search[0];
  const char* copyStart = text;
  const char* p = text;
  while (*p != '\0') {
    if (*p != first || strncmp(p, search, searchLength) != 0) {
      p = NextCharacter(p);
      continue;
    }
    total += replacementLength - static_cast<int64_t>(searchLength);
    if (!Text_CheckResultSize(total)) return false;
    AppendSpan(out, copyStart, p);
    out->Append(replacement, replacementLength);
    p += searchLength;
    copyStart = p;
    if (!replaceAll) break;
  }
  out->Append(copyStart, static_cast<int32_t>(strlen(copyStart)));
  return true;
}
