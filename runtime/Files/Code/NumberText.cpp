// Number-to-text layout. The digits come from std::to_chars, which gives the shortest digit
// string that reads back as the same double (or a correctly rounded fixed number of significant
// digits); this file only lays them out. No heap use: the digits live on the stack.
#include "runtime/Files/Code/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "runtime/Files/Code/UnicodeWhiteSpaceTable.h"

namespace {

// A double has at most 767 significant decimal digits; asking for more only adds zeros.
constexpr int kMaxSignificantDigits = 770;

// value = 0.d1 d2 ... dk x 10^exponent, digits without leading or trailing zeros.
struct DecimalDigits {
  char digits[kMaxSignificantDigits + 40];
  int count;
  int exponent;
};

// Splits the scientific text "d.ddde+XX" into its digits and the 0.ddd exponent.
void ParseScientific(const char* text, const char* end, DecimalDigits* out) {
  int count = 0;
  const char* p = text;
  for (; p < end && *p != 'e'; ++p) {
    if (*p != '.') out->digits[count++] = *p;
  }
  int sciExponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), end, sciExponent);
  while (count > 1 && out->digits[count - 1] == '0') --count;
  out->count = count;
  out->exponent = sciExponent + 1;
}

// Digits of a finite, non-zero, positive value.
void GenerateDigits(double value, int ndigits, DecimalDigits* out) {
  char text[sizeof out->digits + 16];
  std::to_chars_result r =
      ndigits == 0 ? std::to_chars(text, text + sizeof text, value, std::chars_format::scientific)
                   : std::to_chars(text, text + sizeof text, value, std::chars_format::scientific,
                                   std::min(ndigits, kMaxSignificantDigits) - 1);
  ParseScientific(text, r.ptr, out);
}

int DecimalLength(int value) {
  int length = 1;
  while (value >= 10) {
    value /= 10;
    ++length;
  }
  return length;
}

bool UseExponentForm(const DecimalDigits& d) {
  return d.exponent <= -6 || d.exponent > d.count + 20;
}

// Characters of the laid-out text, without sign and terminator.
int LaidOutLength(const DecimalDigits& d) {
  int k = d.count, e = d.exponent;
  if (UseExponentForm(d)) return (k > 1 ? k + 1 : 1) + 2 + DecimalLength(e - 1 < 0 ? 1 - e : e - 1);
  if (e > 0) return e >= k ? e : k + 1;
  return 2 - e + k;
}

char* WriteChars(char* out, const char* text, int count) {
  std::memcpy(out, text, count);
  return out + count;
}

char* WriteZeros(char* out, int count) {
  std::memset(out, '0', count);
  return out + count;
}

char* LayOut(char* out, const DecimalDigits& d) {
  int k = d.count, e = d.exponent;
  if (UseExponentForm(d)) {
    *out++ = d.digits[0];
    if (k > 1) {
      *out++ = '.';
      out = WriteChars(out, d.digits + 1, k - 1);
    }
    *out++ = 'e';
    int shown = e - 1;
    *out++ = shown < 0 ? '-' : '+';
    out = std::to_chars(out, out + 4, shown < 0 ? -shown : shown).ptr;
  } else if (e > 0) {
    if (e >= k) {
      out = WriteChars(out, d.digits, k);
      out = WriteZeros(out, e - k);
    } else {
      out = WriteChars(out, d.digits, e);
      *out++ = '.';
      out = WriteChars(out, d.digits + e, k - e);
    }
  } else {
    *out++ = '0';
    *out++ = '.';
    out = WriteZeros(out, -e);
    out = WriteChars(out, d.digits, k);
  }
  *out = '\0';
  return out;
}

char* WriteText(char* buffer, const char* text) {
  size_t length = std::strlen(text);
  std::memcpy(buffer, text, length + 1);
  return buffer + length;
}

}  // namespace

char* Number_FormatShortest(char* buffer, const double* x, int ndigits, int size) {
  if (!buffer || !x) return nullptr;
  if (ndigits < 0) ndigits = 0;
  if (static_cast<int64_t>(size) < static_cast<int64_t>(ndigits) + 10) return nullptr;

  double value = *x;
  bool negative = std::signbit(value);
  if (value != value) return WriteText(buffer, "NaN");
  if (Number_IsNotFinite(&value)) return WriteText(buffer, negative ? "-Infinity" : "Infinity");
  if (value == 0) return WriteText(buffer, negative ? "-0" : "0");

  DecimalDigits digits;
  GenerateDigits(negative ? -value : value, ndigits, &digits);
  // The text must fit with its sign and terminator, besides the runtime's own k + 6 rule.
  int needed = LaidOutLength(digits) + (negative ? 1 : 0) + 1;
  if (size < digits.count + 6 || size < needed) return nullptr;

  char* out = buffer;
  if (negative) *out++ = '-';
  return LayOut(out, digits);
}

bool Number_IsNotFinite(const double* x) {
  uint64_t bits;
  std::memcpy(&bits, x, sizeof bits);
  return (bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull;
}

bool Text_IsJSWhiteSpace(uint32_t codePoint) {
  if ((codePoint >= 9 && codePoint <= 13) || codePoint == 32 || codePoint == 160 ||
      codePoint == 0x2028)
    return true;
  if (codePoint <= 160 || codePoint >= 0x110000) return false;
  const CodePointRange* begin = g_UnicodeWhiteSpaceRanges;
  const CodePointRange* end = begin + g_UnicodeWhiteSpaceRangeCount;
  // The first range whose last code point is at or after codePoint.
  const CodePointRange* it = std::lower_bound(
      begin, end, codePoint, [](const CodePointRange& r, uint32_t cp) { return r.last < cp; });
  return it != end && it->first <= codePoint;
}

bool Text_IsHexDigit(int ch, int n) {
  static const char kLower[] = "0123456789abcdef";
  static const char kUpper[] = "0123456789ABCDEF";
  n = std::min(n, 16);
  for (int i = 0; i < n; ++i) {
    if (ch == kLower[i] || ch == kUpper[i]) return true;
  }
  return false;
}
