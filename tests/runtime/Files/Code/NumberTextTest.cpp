/*
 * Checks the conversion of doubles to text, the test for non-finite numbers, and two character
 * classifiers. The formatting tests go through Format, which hands the formatter a heap buffer of
 * the requested size and checks where the text ends. Fixed tables pin the layouts and the refusals
 * of small buffers. Random values are then compared with an independent search through the C
 * library for the shortest digits that read back.
 */
#include "runtime/Files/Code/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>

namespace {

// Formats into an exactly sized heap block, so a write past size is caught by the sanitizer.
struct Formatted {
  // False when the formatter returned null; text is then empty.
  bool ok;
  std::string text;
};

// An ndigits of 0 asks for the shortest digits that read back, a positive one for at most that
// many significant digits.
Formatted Format(double x, int ndigits = 0, int size = 256) {
  // A size of zero or less still gets one char, since a negative array size would throw. The
  // formatter is given the original size all the same.
  std::unique_ptr<char[]> buffer(new char[size > 0 ? size : 1]);
  char* end = Number_FormatShortest(buffer.get(), &x, ndigits, size);
  if (!end) return {false, ""};
  EXPECT_EQ(*end, '\0');
  // The end pointer addresses the terminator, which must itself lie inside the buffer, so the
  // comparison is strict.
  EXPECT_LT(end - buffer.get(), size);
  return {true, std::string(buffer.get(), end)};
}

struct ShortestCase {
  double value;
  const char* text;
};

TEST(NumberFormatShortest, LaysOutShortestDigits) {
  // The cases sit on both sides of the change to exponent form. For small values it falls between
  // 0.000001 and 1e-7. For large ones it depends on the digits as well as the size: 1e21 takes an
  // exponent, while the larger 123e20 is still written out in full.
  const ShortestCase cases[] = {
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {100, "100"},
      {1.5, "1.5"},
      {-2.5, "-2.5"},
      {0.0, "0"},
      {-0.0, "-0"},
      {12345.678, "12345.678"},
      {1e20, "100000000000000000000"},
      {1e21, "1e+21"},
      {123e20, "12300000000000000000000"},
      {123456789012345680000.0, "123456789012345680000"},
      {0.000001, "0.000001"},
      {0.0000012, "0.0000012"},
      {0.0000001, "1e-7"},
      {1.5e-7, "1.5e-7"},
      {-1.5e-7, "-1.5e-7"},
      {1e100, "1e+100"},
      {5e-324, "5e-324"},
      {DBL_MAX, "1.7976931348623157e+308"},
      {-DBL_MIN, "-2.2250738585072014e-308"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const ShortestCase& c : cases) {
    Formatted f = Format(c.value);
    EXPECT_TRUE(f.ok) << c.text;
    EXPECT_EQ(f.text, c.text);
  }
}

struct DigitsCase {
  double value;
  int ndigits;
  const char* text;
};

TEST(NumberFormatShortest, FixedSignificantDigitsAreCorrectlyRounded) {
  // Rounding works on the exact binary value, not on the shortest text: 0.1 at 20 digits shows the
  // tail 555, and 5e-324 at 3 digits becomes 4.94e-324. Places lost before the point are filled
  // with zeros, as in 120000, and a carry may lengthen the number, as from -9.99 to -10.
  const DigitsCase cases[] = {
      {0.1, 20, "0.10000000000000000555"},
      {1.0 / 3.0, 5, "0.33333"},
      {2.5, 1, "2"},  // an exact tie rounds to even
      {3.5, 1, "4"},
      {123456, 2, "120000"},
      {1.25, 10, "1.25"},  // trailing zeros dropped
      {1e21, 3, "1e+21"},
      {0.5, 800, "0.5"},
      {-9.99, 2, "-10"},
      {5e-324, 3, "4.94e-324"},
  };
  for (const DigitsCase& c : cases) EXPECT_EQ(Format(c.value, c.ndigits, 1024).text, c.text);
}

TEST(NumberFormatShortest, RefusesBuffersTooSmall) {
  // Even a text of one character is refused at 9 bytes: the check is made against a reserve, not
  // against the length of the finished text.
  EXPECT_FALSE(Format(0.0, 0, 9).ok);
  EXPECT_FALSE(Format(1.0, 0, 9).ok);
  EXPECT_FALSE(Format(std::nan(""), 0, 9).ok);
  EXPECT_FALSE(Format(12345.678, 0, 10).ok);  // 8 digits need 14 bytes
  EXPECT_TRUE(Format(12345.678, 0, 14).ok);
  // The digits asked for count towards the size needed, even though the result is just 0.5.
  EXPECT_FALSE(Format(0.5, 5, 14).ok);  // 5 digits ask for 15 bytes
  EXPECT_TRUE(Format(0.5, 5, 15).ok);
  EXPECT_FALSE(Format(1.0, 0, -1).ok);

  // Whatever the size, the text is either complete or refused, never cut or overrun.
  const double values[] = {123e20, -1.2345e-300, 0.0000012, -DBL_MAX, 1.0 / 3.0, 1e21};
  for (double v : values) {
    std::string full = Format(v).text;
    // A text of n characters needs n + 1 bytes with its terminator, so sizes 0 to n must fail. For
    // 1e+21 that is 0 to 5; from 6 to 12 either a refusal or the whole text is accepted.
    for (int size = 0; size < static_cast<int>(full.size()) + 8; ++size) {
      Formatted f = Format(v, 0, size);
      if (f.ok) {
        EXPECT_EQ(f.text, full);
      }
      if (size <= static_cast<int>(full.size())) {
        EXPECT_FALSE(f.ok) << full << " size " << size;
      }
    }
  }
}

// The fewest significant digits that read back as x, found by trying every precision.
int FewestRoundTripDigits(double x) {
  char text[64];
  // Seventeen significant digits identify any finite double, so the search ends inside the loop
  // for finite input.
  for (int p = 1; p <= 17; ++p) {
    // The precision counts digits after the point, so p - 1 prints p significant digits.
    std::snprintf(text, sizeof text, "%.*e", p - 1, x);
    if (std::strtod(text, nullptr) == x) return p;
  }
  return 17;
}

// Drops the exponent, sign and point, then counts from the first nonzero digit to the last. So
// 0.0000012 gives 2, and so does 120000, whose closing zeros only hold places.
int SignificantDigits(const std::string& text) {
  std::string mantissa = text.substr(0, text.find('e'));
  std::string digits;
  for (char ch : mantissa)
    if (ch >= '0' && ch <= '9') digits += ch;
  size_t first = digits.find_first_not_of('0');
  size_t last = digits.find_last_not_of('0');
  return first == std::string::npos ? 0 : static_cast<int>(last - first + 1);
}

TEST(NumberFormatShortest, RandomDoublesRoundTripWithFewestDigits) {
  // The fixed seed repeats the same bit patterns on each run, so a failure can be reproduced.
  std::mt19937_64 rng(20240601);
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = rng();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    // NaN never equals itself, and zero has no significant digit by the count above while the
    // search reports 1, so neither can be compared.
    if (Number_IsNotFinite(&x) || x == 0) continue;
    std::string text = Format(x).text;
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), x) << text;
    ASSERT_EQ(SignificantDigits(text), FewestRoundTripDigits(x)) << text;
  }
  // Values of everyday size, where the fixed layouts are used.
  std::uniform_real_distribution<double> everyday(-1e6, 1e6);
  for (int i = 0; i < 20000; ++i) {
    // Dividing by powers from 1 to 1e11 spreads the values over many magnitudes. Random bit
    // patterns seldom land in this range.
    double x = everyday(rng) / std::pow(10.0, i % 12);
    std::string text = Format(x).text;
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), x) << text;
  }
}

TEST(NumberIsNotFinite, OnlyNaNAndInfinities) {
  const double notFinite[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
  const double finite[] = {0.0, -0.0, DBL_MAX, -DBL_MAX, 5e-324, 1.0};
  for (double v : notFinite) EXPECT_TRUE(Number_IsNotFinite(&v));
  for (double v : finite) EXPECT_FALSE(Number_IsNotFinite(&v)) << v;
}

TEST(TextIsJSWhiteSpace, AsciiLatin1AndUnicodeCategories) {
  const uint32_t spaces[] = {9, 10, 11, 12, 13, 32, 0xA0, 0x2028, 0x2029, 0x3000, 0x1680,
                             0x00AD /* Cf */, 0xFEFF /* Cf */, 0x0903 /* Mc */,
                             0xD800 /* Cs */, 0xE000 /* Co */, 0x10FFFD /* Co */};
  // The last two values lie beyond the final Unicode code point, so the lookup must also cope with
  // input that is no character.
  const uint32_t others[] = {0, 8, 14, 0x1F, 0x41, 0x85 /* Cc, but not above 160 */, 0x9F,
                             0xA1, 0x4E00, 0x0300 /* Mn */, 0x10FFFF, 0x110000, 0xFFFFFFFF};
  for (uint32_t cp : spaces) EXPECT_TRUE(Text_IsJSWhiteSpace(cp)) << std::hex << cp;
  for (uint32_t cp : others) EXPECT_FALSE(Text_IsJSWhiteSpace(cp)) << std::hex << cp;
}

TEST(TextIsHexDigit, FirstNDigitsInEitherCase) {
  struct Case {
    int ch, n;
    bool expected;
  };
  // n is how many digits of the hexadecimal sequence count. The letter a is the eleventh, so it
  // fails at 10; an n above 16 adds no further letters, and zero or less admits nothing.
  const Case cases[] = {{'a', 16, true},  {'F', 16, true}, {'g', 16, false}, {'9', 10, true},
                        {'a', 10, false}, {'7', 8, true},  {'8', 8, false},  {'0', 0, false},
                        {'f', 100, true}, {'0', -1, false}, {0, 16, false}};
  for (const Case& c : cases) EXPECT_EQ(Text_IsHexDigit(c.ch, c.n), c.expected) << c.ch << " " << c.n;
}

}  // namespace
