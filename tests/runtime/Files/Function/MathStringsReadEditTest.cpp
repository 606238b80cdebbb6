// The string built-ins that measure, read and cut texts; positions count characters from 1.
#include <gtest/gtest.h>

#include <string>

#include "MathStringsTestSupport.h"

namespace {

using namespace math_builtins;
using namespace strings_test;
using value_test::ErrorCapture;

// "héllo": é is two bytes; "h€!" has a three-byte character; U+1F600 takes four.
const char* kHello = "h\xC3\xA9llo";
const char* kEuro = "h\xE2\x82\xAC!";
const char* kSmile = "\xF0\x9F\x98\x80x";

// Positions below 1 count as 1 and fractions are dropped, so 2.9 reads the second character; a
// position past the end gives an empty string. A number is measured by its text, so 123 has length
// 3.
TEST(MathStringsReadTest, LengthsAndSingleCharacters) {
  // string_ord_at tells the end from beyond it: in "ab", position 3 is the terminator and gives 0,
  // position 4 gives -1. string_byte_at counts bytes and holds the position inside the text at
  // both ends: byte 2 of kHello is 195 (0xC3), the first half of the two-byte letter, and position
  // 99 reads the last byte.
  ExpectCases({
      {"string_length", F_StringLength, {String(kHello)}, Number(5)},
      {"string_length", F_StringLength, {String(kSmile)}, Number(2)},
      {"string_length", F_StringLength, {Number(123)}, Number(3)},
      {"string_length", F_StringLength, {String("")}, Number(0)},
      {"string_byte_length", F_StringByteLength, {String(kHello)}, Number(6)},
      {"string_byte_length", F_StringByteLength, {String(kEuro)}, Number(5)},
      {"string_char_at", F_StringCharAt, {String(kHello), Number(2)}, String("\xC3\xA9")},
      {"string_char_at", F_StringCharAt, {String(kEuro), Number(2)}, String("\xE2\x82\xAC")},
      {"string_char_at", F_StringCharAt, {String(kSmile), Number(1)}, String("\xF0\x9F\x98\x80")},
      {"string_char_at", F_StringCharAt, {String(kHello), Number(0)}, String("h")},
      {"string_char_at", F_StringCharAt, {String(kHello), Number(-5)}, String("h")},
      {"string_char_at", F_StringCharAt, {String(kHello), Number(6)}, String("")},
      {"string_char_at", F_StringCharAt, {String(kHello), Number(60)}, String("")},
      {"string_char_at", F_StringCharAt, {String(kHello), Number(2.9)}, String("\xC3\xA9")},
      {"string_ord_at", F_StringOrdAt, {String("ab"), Number(1)}, Number(97)},
      {"string_ord_at", F_StringOrdAt, {String("ab"), Number(3)}, Number(0)},
      {"string_ord_at", F_StringOrdAt, {String("ab"), Number(4)}, Number(-1)},
      {"string_ord_at", F_StringOrdAt, {String("ab"), Number(0)}, Number(97)},
      {"string_ord_at", F_StringOrdAt, {String(kHello), Number(2)}, Number(0xE9)},
      {"string_ord_at", F_StringOrdAt, {String(kSmile), Number(1)}, Number(0x1F600)},
      {"string_ord_at", F_StringOrdAt, {String(""), Number(1)}, Number(0)},
      {"string_ord_at", F_StringOrdAt, {String(""), Number(2)}, Number(-1)},
      {"string_byte_at", F_StringByteAt, {String(kHello), Number(2)}, Number(195)},
      {"string_byte_at", F_StringByteAt, {String(kHello), Number(0)}, Number('h')},
      {"string_byte_at", F_StringByteAt, {String(kHello), Number(99)}, Number('o')},
      {"string_byte_at", F_StringByteAt, {String(""), Number(1)}, Number(0)},
  });
}

// A lead byte whose sequence the terminator cuts short is a character that ends at the
// terminator: no walk reads past it.
TEST(MathStringsReadTest, CutShortCharactersEndAtTheTerminator) {
  // 0xF0 announces four bytes but just two are there, so they form one character: the text has
  // length 2, position 2 returns both bytes and position 3 is already empty.
  ExpectCases({
      {"string_length", F_StringLength, {String("a\xF0\x9F")}, Number(2)},
      {"string_char_at", F_StringCharAt, {String("a\xF0\x9F"), Number(2)}, String("\xF0\x9F")},
      {"string_char_at", F_StringCharAt, {String("a\xF0\x9F"), Number(3)}, String("")},
      {"string_copy", F_StringCopy, {String("a\xE2"), Number(2), Number(5)}, String("\xE2")},
      {"string_ord_at", F_StringOrdAt, {String("a\xE2"), Number(4)}, Number(-1)},
  });
}

// A character is all of its bytes and no more: the byte length a joining operator reads matches
// the text, down to the empty string past the end.
TEST(MathStringsReadTest, ACharacterOfAMixedTextHoldsItsBytesAndItsLength) {
  // Characters of one, two, three and four bytes, then a lone continuation byte that follows a
  // complete character and so counts as a fifth character of its own.
  const char* kMixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x80";
  struct Position {
    double index;
    std::string bytes;
  };
  const Position positions[] = {
      {1, "a"}, {2, "\xC3\xA9"}, {3, "\xE2\x82\xAC"}, {4, "\xF0\x9F\x98\x80"}, {5, "\x80"}, {6, ""}, {0, "a"},
  };
  for (const Position& p : positions) {
    Value got = Call(F_StringCharAt, "string_char_at", {String(kMixed), Number(p.index)});
    // An assertion that ends the test, because the lines below read through the string pointer.
    ASSERT_EQ(RValue_Kind(&got.v), KIND_STRING) << p.index;
    EXPECT_EQ(std::string(got.v.str->text), p.bytes) << p.index;
    // Comparing the text stops at its first zero byte and can't show a wrong stored length, so the
    // length is checked by itself.
    EXPECT_EQ(got.v.str->length, static_cast<int32_t>(p.bytes.size())) << p.index;
  }
}

// The one-character strings of bytes below 128 are made once and shared by every such result
// (string_char_at, string_copy, chr, ansi_char); a byte written into one goes to a copy.
TEST(MathStringsReadTest, AsciiCharactersAreSharedAndNeverWrittenThrough) {
  const Value a = Call(F_StringCharAt, "string_char_at", {String("abc"), Number(1)});
  // Four routes to the same letter, all of which must return the very string held in a. ansi_char
  // keeps the low byte of its argument: 0x161 becomes 0x61, which is 97.
  const Value kin[] = {
      Call(F_StringCharAt, "string_char_at", {String("\xC3\xA9" "a"), Number(2)}),
      Call(F_StringCopy, "string_copy", {String("bad"), Number(2), Number(1)}),
      Call(F_Chr, "chr", {Number(97)}),
      Call(F_AnsiChar, "ansi_char", {Number(0x161)}),
  };
  for (const Value& same : kin) EXPECT_EQ(same.v.str, a.v.str) << Describe(same);
  // The argument is the shared string itself. Writing in place would turn the letter into Z for
  // everyone holding it, which the next two checks would notice, the second through a fresh
  // string_char_at.
  Value changed = Call(F_StringSetByteAt, "string_set_byte_at", {a, Number(1), Number('Z')});
  EXPECT_EQ(Describe(changed), "'Z'");
  EXPECT_EQ(Describe(a), "'a'");
  EXPECT_EQ(Describe(Call(F_StringCharAt, "string_char_at", {String("xa"), Number(2)})), "'a'");
  // Bytes from 128 up get a new string per call. The first result stays held while the second is
  // made, so its memory can't be reused and the pointers are bound to differ.
  const Value high = Call(F_AnsiChar, "ansi_char", {Number(0xE9)});
  EXPECT_NE(high.v.str, Call(F_AnsiChar, "ansi_char", {Number(0xE9)}).v.str);
}

TEST(MathStringsEditTest, CopyDeleteInsertRepeat) {
  // Position 0 means different things here: string_copy and string_insert treat it as 1, while
  // string_delete leaves the text alone. Counts running past the end are cut to what is left, and
  // counts of zero or less select nothing. string_insert takes the piece to insert first and puts
  // it before the given character, or at the end for a position beyond it. Repeating an empty text
  // a billion times is still empty, so the count alone is no reason to refuse.
  ExpectCases({
      {"string_copy", F_StringCopy, {String("hello"), Number(0), Number(2)}, String("he")},
      {"string_copy", F_StringCopy, {String("hello"), Number(1), Number(2)}, String("he")},
      {"string_copy", F_StringCopy, {String("hello"), Number(9), Number(2)}, String("")},
      {"string_copy", F_StringCopy, {String("hello"), Number(4), Number(99)}, String("lo")},
      {"string_copy", F_StringCopy, {String("hello"), Number(2), Number(-1)}, String("")},
      {"string_copy", F_StringCopy, {String(kHello), Number(2), Number(2)}, String("\xC3\xA9l")},
      {"string_delete", F_StringDelete, {String("hello"), Number(0), Number(2)}, String("hello")},
      {"string_delete", F_StringDelete, {String("hello"), Number(2), Number(2)}, String("hlo")},
      {"string_delete", F_StringDelete, {String("hello"), Number(2), Number(0)}, String("hello")},
      {"string_delete", F_StringDelete, {String("hello"), Number(4), Number(99)}, String("hel")},
      {"string_delete", F_StringDelete, {String("hello"), Number(9), Number(1)}, String("hello")},
      {"string_delete", F_StringDelete, {String(kHello), Number(2), Number(1)}, String("hllo")},
      {"string_insert", F_StringInsert, {String("X"), String("abc"), Number(0)}, String("Xabc")},
      {"string_insert", F_StringInsert, {String("X"), String("abc"), Number(2)}, String("aXbc")},
      {"string_insert", F_StringInsert, {String("X"), String("abc"), Number(99)}, String("abcX")},
      {"string_insert", F_StringInsert, {String("X"), String(kHello), Number(3)}, String("h\xC3\xA9Xllo")},
      {"string_insert", F_StringInsert, {Number(7), String("ab"), Number(2)}, String("a7b")},
      {"string_repeat", F_StringRepeat, {String("ab"), Number(0)}, String("")},
      {"string_repeat", F_StringRepeat, {String("ab"), Number(-3)}, String("")},
      {"string_repeat", F_StringRepeat, {String("ab"), Number(3)}, String("ababab")},
      {"string_repeat", F_StringRepeat, {String("\xC3\xA9"), Number(2)}, String("\xC3\xA9\xC3\xA9")},
      {"string_repeat", F_StringRepeat, {String(""), Number(1000000000)}, String("")},
  });
}

TEST(MathStringsEditTest, SetByteAtChangesOneByteOfACopyAndReportsBadIndexes) {
  Value original = String("abc");
  // The new value is cut to its low byte: 0x142 becomes 0x42, the letter B. The position counts
  // from 1, so the middle letter changes.
  Value changed = Call(F_StringSetByteAt, "string_set_byte_at", {original, Number(2), Number(0x142)});
  EXPECT_EQ(Describe(changed), "'aBc'");
  EXPECT_EQ(Describe(original), "'abc'");

  ErrorCapture errors;
  // 0 and 4 are the nearest positions outside a three-byte text. Unlike string_byte_at, which
  // moves such a position to the nearest end, the write is refused and the text comes back
  // unchanged.
  for (double index : {0.0, 4.0, -1.0}) {
    // The message is the same for the three indexes, so a leftover one would hide a call that
    // reported nothing.
    errors.Clear();
    Value unchanged = Call(F_StringSetByteAt, "string_set_byte_at", {original, Number(index), Number(65)});
    EXPECT_EQ(errors.Last(), "string_set_byte_at : index beyond end of string") << index;
    EXPECT_EQ(Describe(unchanged), "'abc'");
  }
}

// A result that cannot be held is reported before anything is allocated for it.
TEST(MathStringsEditTest, ARepeatTooLongToHoldIsReported) {
  ErrorCapture errors;
  // 2 * 2147483647 = 4294967294 bytes is beyond a signed 32-bit length, where the product would
  // wrap to -2. The size in the message shows that it was worked out in a wider type.
  Value result = Call(F_StringRepeat, "string_repeat", {String("ab"), Number(2147483647)});
  EXPECT_EQ(errors.Last(), "text result of 4294967294 bytes is too long");
  // After this report there is no text to fall back on, so the result is undefined, where a
  // refused string_set_byte_at still returns its input text.
  EXPECT_EQ(RValue_Kind(&result.v), KIND_UNDEFINED);
}

}  // namespace
