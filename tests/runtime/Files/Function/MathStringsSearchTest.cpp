// The string built-ins that search: byte matches at character starts, positions in characters.
#include <gtest/gtest.h>

#include "MathStringsTestSupport.h"

namespace {

using namespace math_builtins;
using namespace strings_test;

// One character in two bytes, so byte offsets and character positions drift apart after it. Its
// second byte alone, \xA9, serves in the cases as a needle that begins inside a character.
const char* kE = "\xC3\xA9";  // é

// Positions count from 1 and 0 means not found. An empty needle is found at 1 from the front and
// at the last character, 3 in "abc", from the back. Numbers are searched as their text, so 1 is
// found at 2 in "a1".
TEST(MathStringsSearchTest, FirstAndLastPositions) {
  // Eight characters in ten bytes. The pieces are joined at run time because a hex escape takes in
  // every hex digit after it: "\xA9caf" in one literal would read c, a and f as part of the
  // escape.
  const std::string cafe = std::string("caf") + kE + "caf" + kE;  // "cafécafé"
  // The start of the _ext forms counts characters and belongs to the searched range. Forward, 0
  // acts like 1, while -1 or 7 in "banana" finds nothing, and an empty needle from 10 in "ab"
  // gives 3, one past the end. Backward, 10 in "ba" is pulled in to the last character, but 0 and
  // negative starts find nothing. Starting at 7 in cafe skips the accent at 8 and gives 4.
  ExpectCases({
      {"string_pos", F_StringPos, {String(""), String("abc")}, Number(1)},
      {"string_pos", F_StringPos, {String("abcd"), String("abc")}, Number(0)},
      {"string_pos", F_StringPos, {String("c"), String("abc")}, Number(3)},
      {"string_pos", F_StringPos, {String("x"), String("abc")}, Number(0)},
      {"string_pos", F_StringPos, {String(kE), String(cafe.c_str())}, Number(4)},
      {"string_pos", F_StringPos, {String("ca"), String(cafe.c_str())}, Number(1)},
      {"string_pos", F_StringPos, {String("\xA9"), String(cafe.c_str())}, Number(0)},
      {"string_pos", F_StringPos, {Number(1), String("a1")}, Number(2)},
      {"string_pos_ext", F_StringPosExt, {String("a"), String("banana"), Number(3)}, Number(4)},
      {"string_pos_ext", F_StringPosExt, {String("a"), String("banana"), Number(0)}, Number(2)},
      {"string_pos_ext", F_StringPosExt, {String("a"), String("banana"), Number(-1)}, Number(0)},
      {"string_pos_ext", F_StringPosExt, {String("a"), String("banana"), Number(7)}, Number(0)},
      {"string_pos_ext", F_StringPosExt, {String("c"), String(cafe.c_str()), Number(2)}, Number(5)},
      {"string_pos_ext", F_StringPosExt, {String(""), String("ab"), Number(10)}, Number(3)},
      {"string_last_pos", F_StringLastPos, {String(""), String("abc")}, Number(3)},
      {"string_last_pos", F_StringLastPos, {String("a"), String("")}, Number(0)},
      {"string_last_pos", F_StringLastPos, {String("a"), String("banana")}, Number(6)},
      {"string_last_pos", F_StringLastPos, {String("an"), String("banana")}, Number(4)},
      {"string_last_pos", F_StringLastPos, {String("b"), String("banana")}, Number(1)},
      {"string_last_pos", F_StringLastPos, {String("x"), String("banana")}, Number(0)},
      {"string_last_pos", F_StringLastPos, {String(kE), String(cafe.c_str())}, Number(8)},
      {"string_last_pos", F_StringLastPos, {String("c"), String(cafe.c_str())}, Number(5)},
      {"string_last_pos_ext", F_StringLastPosExt, {String("a"), String("banana"), Number(5)}, Number(4)},
      {"string_last_pos_ext", F_StringLastPosExt, {String("a"), String("ba"), Number(10)}, Number(2)},
      {"string_last_pos_ext", F_StringLastPosExt, {String("a"), String("banana"), Number(1)}, Number(0)},
      {"string_last_pos_ext", F_StringLastPosExt, {String("b"), String("banana"), Number(1)}, Number(1)},
      {"string_last_pos_ext", F_StringLastPosExt, {String("b"), String("banana"), Number(0)}, Number(0)},
      {"string_last_pos_ext", F_StringLastPosExt, {String("a"), String("banana"), Number(-2)}, Number(0)},
      {"string_last_pos_ext", F_StringLastPosExt, {String(kE), String(cafe.c_str()), Number(7)}, Number(4)},
  });
}

// Counting moves on by one character after a match, so matches may overlap: "aa" occurs twice in
// "aaa". An empty needle counts once per character, which gives 3 for "abc". An empty prefix or
// suffix matches, and one longer than the text does not.
TEST(MathStringsSearchTest, CountsAndEnds) {
  // Three characters in five bytes: C3 A9 C3 A9 65.
  const std::string ee = std::string(kE) + kE + "e";
  // The lone byte \xA9 counts 0 times, since no character starts with it, yet string_ends_with
  // accepts "\xA9" "e": the suffix test compares the closing bytes and does not ask for a
  // character start.
  ExpectCases({
      {"string_count", F_StringCount, {String(""), String("abc")}, Number(3)},
      {"string_count", F_StringCount, {String("aa"), String("aaa")}, Number(2)},
      {"string_count", F_StringCount, {String("a"), String("banana")}, Number(3)},
      {"string_count", F_StringCount, {String("x"), String("")}, Number(0)},
      {"string_count", F_StringCount, {String(kE), String(ee.c_str())}, Number(2)},
      {"string_count", F_StringCount, {String("\xA9"), String(ee.c_str())}, Number(0)},
      {"string_starts_with", F_StringStartsWith, {String("hello"), String("he")}, Bool(true)},
      {"string_starts_with", F_StringStartsWith, {String("hello"), String("")}, Bool(true)},
      {"string_starts_with", F_StringStartsWith, {String("he"), String("hello")}, Bool(false)},
      {"string_starts_with", F_StringStartsWith, {String("hello"), String("lo")}, Bool(false)},
      {"string_ends_with", F_StringEndsWith, {String("hello"), String("lo")}, Bool(true)},
      {"string_ends_with", F_StringEndsWith, {String("hello"), String("")}, Bool(true)},
      {"string_ends_with", F_StringEndsWith, {String("lo"), String("hello")}, Bool(false)},
      {"string_ends_with", F_StringEndsWith, {String(ee.c_str()), String("\xA9" "e")}, Bool(true)},
  });
}

// Unlike counting, replacing resumes after the whole match, so "aaaa" holds two separate "aa" and
// becomes "bb". The single form stops after the first and leaves "baa". An empty needle changes
// nothing, and number arguments are taken as text.
TEST(MathStringsSearchTest, ReplaceFirstOrEvery) {
  ExpectCases({
      {"string_replace", F_StringReplace, {String("aaaa"), String("aa"), String("b")}, String("baa")},
      {"string_replace_all", F_StringReplaceAll, {String("aaaa"), String("aa"), String("b")}, String("bb")},
      {"string_replace_all", F_StringReplaceAll, {String("abc"), String(""), String("x")}, String("abc")},
      {"string_replace_all", F_StringReplaceAll, {String("1.5.1"), Number(1), Number(22)}, String("22.5.22")},
      {"string_replace_all", F_StringReplaceAll, {String("a-b"), String("-"), String("")}, String("ab")},
      {"string_replace", F_StringReplace, {String("none"), String("x"), String("y")}, String("none")},
  });
}

}  // namespace
