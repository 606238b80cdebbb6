/*
 * Turns script text into a double, a bool or an integer, handing the result back through a pointer
 * and success as the return value. The bool parser leans on the real parser and the 32-bit one on
 * the 64-bit one, so a change to either base shows in both. A failed parse leaves the caller's
 * variable untouched.
 */
#include "runtime/Files/Code/ValueParse.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

// ASCII comparison without case (the bool words are plain ASCII).
static bool EqualsIgnoringCase(const char* text, const char* word) {
  for (; *word; ++text, ++word) {
    char c = *text;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != *word) return false;
  }
  return *text == '\0';
}

static bool ParseLeadingReal(const char* text, double* out) {
  char* end = nullptr;
  double number = strtod(text, &end);
  if (end == text) return false;
  *out = number;
  return true;
}

bool Value_ParseReal(const char* text, double* out) {
  if (!text) return false;
  if (ParseLeadingReal(text, out)) return true;
  // strtod can't start at the r, so "ref 100003" fails the first try and gives 100003 here; the
  // prefix is matched in lower case with one space.
  return strncmp(text, "ref ", 4) == 0 && ParseLeadingReal(text + 4, out);
}

bool Value_ParseBool(const char* text, bool* out) {
  if (!text) return false;
  double number;
  if (Value_ParseReal(text, &number)) {
    *out = number > 0.5;
    return true;
  }
  if (EqualsIgnoringCase(text, "true")) {
    *out = true;
    return true;
  }
  if (EqualsIgnoringCase(text, "false")) {
    *out = false;
    return true;
  }
  return false;
}

bool Value_ParseInt64(const char* text, int64_t* out) {
  if (!text) return false;
  char* end = nullptr;
  long long number = strtoll(text, &end, 10);  // saturates at the int64 range
  if (end == text) return false;
  *out = number;
  return true;
}

bool Value_ParseInt32(const char* text, int32_t* out) {
  int64_t wide;
  if (!Value_ParseInt64(text, &wide)) return false;
  // Clamped before the cast, which would otherwise drop the high bits: "3000000000" gives
  // 2147483647.
  if (wide > INT32_MAX) wide = INT32_MAX;
  if (wide < INT32_MIN) wide = INT32_MIN;
  *out = static_cast<int32_t>(wide);
  return true;
}
