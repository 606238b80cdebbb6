// The string built-ins that make text from values, change case, filter and trim.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

#include "MathStringsTestSupport.h"
#include "runtime/Files/Code/SharedStrings.h"
#include "runtime/Files/Code/ValueText.h"

namespace {

using namespace math_builtins;
using namespace strings_test;
using value_test::ErrorCapture;

TEST(MathStringsConvertTest, StringGivesTheTextFormOrFillsPlaceholders) {
  ExpectCases({
      {"string", F_String, {Number(5)}, String("5")},
      {"string", F_String, {Number(1.5)}, String("1.50")},  // reals show two decimals
      {"string", F_String, {String("x")}, String("x")},
      {"string", F_String, {Undefined()}, String("undefined")},
      {"string", F_String, {}, String("undefined")},
      {"string", F_String, {String("{1}-{0}-{2}"), String("a"), String("b")}, String("b-a-{2}")},
      {"string", F_String, {String("hp {0}/{1}"), Number(3), Number(10)}, String("hp 3/10")},
      {"string", F_String, {Number(5), Number(6)}, String("5")},  // only a string is a format
      {"string_ext", F_StringExt, {String("{0}{0}"), Array({String("x")})}, String("xx")},
      {"string_ext", F_StringExt, {String("{1}{0}"), Array({Number(1), String("\xC3\xA9")})}, String("\xC3\xA9" "1")},
      {"string_ext", F_StringExt, {String("{0}"), Array({})}, String("{0}")},
  });
}

// A string's text form is the string itself and a digit's the shared string of it; every other
// value's is a string of its own, with the text the digits and reals always had.
TEST(MathStringsConvertTest, AStringOrADigitGivesAStringHeldAlreadyAndOtherValuesTheirOwn) {
  Value word = String("word");
  Value same = Call(F_String, "string", {word});
  EXPECT_EQ(Describe(same), "'word'");
  EXPECT_EQ(same.v.str, word.v.str);
  Value zeroByte;
  RValue_SetShortBytes(&zeroByte.v, "a\0b", 3);
  EXPECT_EQ(Describe(Call(F_String, "string", {zeroByte})), "'a'");  // the text up to its zero byte
  const struct {
    double number;
    const char* text;
    bool shared;
  } kNumbers[] = {{0, "0", true}, {-0.0, "0", true}, {7, "7", true}, {9, "9", true},
                  {10, "10", false}, {-1, "-1", false}, {0.5, "0.50", false}, {8.999, "9.00", false}};
  for (const auto& n : kNumbers) {
    Value text = Call(F_String, "string", {Number(n.number)});
    EXPECT_EQ(Describe(text), "'" + std::string(n.text) + "'") << n.number;
    EXPECT_EQ(text.v.str == SharedString_OfAsciiByte(uint8_t(n.text[0])), n.shared) << n.number;
  }
}

TEST(MathStringsConvertTest, TheTextFormOfContainersMatchesTheValueText) {
  // A short text, and one that outgrows the first room the text form is written in.
  Value shortArray = Array({Number(1), String("a")});
  Value longArray = Array({String(std::string(100, 'x').c_str()), Number(2), String(std::string(300, 'y').c_str())});
  for (const Value* array : {std::addressof(shortArray), std::addressof(longArray)}) {
    TextBuilder expected;
    expected.AppendValue(&array->v);
    Value text = Call(F_String, "string", {*array});
    EXPECT_EQ(Describe(text), "'" + std::string(expected.Text()) + "'");
    EXPECT_NE(CountedString_Block(text.v.str), nullptr);  // the text in the string's own block
  }
}

TEST(MathStringsConvertTest, StringExtReportsArgumentsOfTheWrongKind) {
  ErrorCapture errors;
  Call(F_StringExt, "string_ext", {Number(1), Array({})});
  EXPECT_EQ(errors.Last(), "string_ext :: argument 0 is not a string");
  Call(F_StringExt, "string_ext", {String("{0}"), Number(1)});
  EXPECT_EQ(errors.Last(), "string_ext :: argument 1 is not an array");
}

// The layout is the C runtime's "%*.*f" with the width total + decimals (+1 for the point),
// also where it is longer than any fixed buffer would hold.
TEST(MathStringsConvertTest, StringFormatLaysOutNumbersAsPrintfDoes) {
  struct Case {
    double value;
    int total;
    int decimals;
  };
  const Case cases[] = {{3.14159, 5, 2}, {-1, 0, 0},     {2.5, 0, 0},     {0.125, 0, 2},
                        {-0.0, 3, 1},    {1e21, 0, 3},   {123.456, -4, -2}, {7, 300, 0},
                        {1.5, 0, 300},   {1e308, 2, 20}, {-2.675, 10, 2}};
  for (const Case& c : cases) {
    const int total = c.total > 0 ? c.total : 0;
    const int decimals = c.decimals > 0 ? c.decimals : 0;
    const int width = total + decimals + (decimals > 0 ? 1 : 0);
    char expected[1024];
    snprintf(expected, sizeof expected, "%*.*f", width, decimals, c.value);
    Value got = Call(F_StringFormat, "string_format", {Number(c.value), Number(c.total), Number(c.decimals)});
    EXPECT_EQ(Describe(got), "'" + std::string(expected) + "'") << c.value << " " << c.total << " " << c.decimals;
  }
  EXPECT_EQ(Describe(Call(F_StringFormat, "string_format", {Number(3.14159), Number(5), Number(2)})), "'    3.14'");
  EXPECT_EQ(Describe(Call(F_StringFormat, "string_format", {String("as is"), Number(9), Number(2)})), "'as is'");
}

TEST(MathStringsConvertTest, HashesBecomeLineBreaksUnlessEscaped) {
  ExpectCases({
      {"string_hash_to_newline", F_StringHashToNewline, {String("a#b\\#c")}, String("a\r\nb#c")},
      {"string_hash_to_newline", F_StringHashToNewline, {String("\\a\\")}, String("\\a\\")},
      {"string_hash_to_newline", F_StringHashToNewline, {String("\\\\#")}, String("\\#")},
      {"string_hash_to_newline", F_StringHashToNewline, {String("##")}, String("\r\n\r\n")},
  });
}

TEST(MathStringsCaseTest, CaseChangesFollowUnicodeLettersAndKeepEveryCharacter) {
  ExpectCases({
      {"string_upper", F_StringUpper, {String("h\xC3\xA9llo World 1")}, String("H\xC3\x89LLO WORLD 1")},
      {"string_lower", F_StringLower, {String("H\xC3\x89LLO World 1")}, String("h\xC3\xA9llo world 1")},
      {"string_lower", F_StringLower, {String("\xCE\xA3\xCE\x91")}, String("\xCF\x83\xCE\xB1")},  // ΣΑ
      {"string_upper", F_StringUpper, {String("\xC3\x9F")}, String("\xC3\x9F")},  // ß has no one-letter capital
      {"string_lower", F_StringLower, {String("\xF0\x90\x81\x81")}, String("\xF0\x90\x81\x81")},
      {"string_upper", F_StringUpper, {String("\xF0\x90\x90\xA8")}, String("\xF0\x90\x90\xA8")},  // above U+FFFF
      {"string_upper", F_StringUpper, {String("")}, String("")},
      {"string_upper", F_StringUpper, {Number(12)}, String("12")},
  });
}

// The process-wide locale stays as it was, so number formatting elsewhere never sees a comma.
TEST(MathStringsCaseTest, CaseChangesLeaveTheProcessLocaleAlone) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  Call(F_StringUpper, "string_upper", {String("abc")});
  Call(F_StringLower, "string_lower", {String("ABC")});
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
  char text[16];
  snprintf(text, sizeof text, "%.1f", 1.5);
  EXPECT_STREQ(text, "1.5");
}

TEST(MathStringsCaseTest, FiltersKeepOneByteLettersAndDigits) {
  const char* text = "a1 B2-\xC3\xA9_z9";
  ExpectCases({
      {"string_letters", F_StringLetters, {String(text)}, String("aBz")},
      {"string_digits", F_StringDigits, {String(text)}, String("129")},
      {"string_lettersdigits", F_StringLettersdigits, {String(text)}, String("a1B2z9")},
      {"string_digits", F_StringDigits, {Number(-12.5)}, String("1250")},  // text "-12.50"
  });
}

TEST(MathStringsTrimTest, WhiteSpaceGoesFromTheEnds) {
  const char* ideographic = "\xE3\x80\x80";  // U+3000
  const std::string padded = std::string(" \tx ") + ideographic;
  const std::string inner = std::string("\xC2\xA0" "a b\xE2\x80\x8B") + "\n";  // NBSP, U+200B
  ExpectCases({
      {"string_trim", F_StringTrim, {String(padded.c_str())}, String("x")},
      {"string_trim_start", F_StringTrimStart, {String(padded.c_str())}, String((std::string("x ") + ideographic).c_str())},
      {"string_trim_end", F_StringTrimEnd, {String(padded.c_str())}, String(" \tx")},
      {"string_trim", F_StringTrim, {String(inner.c_str())}, String("a b")},
      {"string_trim", F_StringTrim, {String(" \r\n\v\f")}, String("")},
      {"string_trim_end", F_StringTrimEnd, {String("\xEF\xBB\xBF")}, String("")},  // U+FEFF
      {"string_trim", F_StringTrim, {String("\xE2\x80\x8E" "a")}, String("\xE2\x80\x8E" "a")},  // U+200E is kept
      {"string_trim", F_StringTrim, {String("")}, String("")},
  });
}

}  // namespace
