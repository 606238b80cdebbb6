/*
 * Checks placeholder substitution, the placeholder matcher and text replacement. Substitute and
 * Replace run a call into a fresh TextBuilder, expect it to succeed and return the text, so the
 * tables only list inputs and results. The matcher is compared with ReferenceMatch, a slow model
 * that prints every candidate placeholder. Both operations walk the text by whole UTF-8
 * characters, which several cases rely on.
 */
#include "runtime/Files/Base/TextSubstitution.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/Files/Code/ValueText.h"

namespace {

std::string Substitute(const char* format, const std::vector<const char*>& arguments) {
  TextBuilder out;
  EXPECT_TRUE(String_SubstitutePlaceholders(&out, format, static_cast<int32_t>(arguments.size()),
                                            arguments.data()));
  return out.Text();
}

std::string Replace(const char* text, const char* search, const char* replacement, bool all) {
  TextBuilder out;
  EXPECT_TRUE(String_ReplaceText(&out, text, search, replacement, all));
  return out.Text();
}

TEST(TextSubstitutionTest, PlaceholdersAreFilledOnceAndOthersCopied) {
  struct Case {
    const char* format;
    std::vector<const char*> arguments;
    const char* expected;
  };
  // In "{{0}}" the first brace starts no placeholder and is copied, then "{0}" becomes x and the
  // last brace is copied, giving "{x}". An index at or above the argument count stays as text, and
  // so do spellings with leading zeros or spaces.
  const Case cases[] = {
      {"{1}-{0}-{2}", {"a", "b"}, "b-a-{2}"},
      {"{0}{0}", {"x"}, "xx"},
      {"{{0}}", {"x"}, "{x}"},
      {"{0} and {1}", {"{1}", "y"}, "{1} and y"},  // replaced text is not scanned again
      {"{01}{00}{ 0}{0", {"x"}, "{01}{00}{ 0}{0"},
      {"\xC3\xA9{0}\xE2\x82\xAC{0}", {"\xF0\x9F\x98\x80"}, "\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"{10}{1}", {"a", "b"}, "{10}b"},
      {"no placeholders", {}, "no placeholders"},
      {"{0}", {}, "{0}"},
      {"", {"x"}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Substitute(c.format, c.arguments), c.expected) << c.format;
  // A null format counts as empty text and the call still reports success.
  EXPECT_EQ(Substitute(nullptr, {"x"}), "");
}

// A lead byte whose sequence swallows the "{" is one character: no placeholder starts inside it.
TEST(TextSubstitutionTest, ABraceInsideAMultiByteCharacterIsNoPlaceholder) {
  // E2 leads a three-byte sequence, so it takes "{" and "0" with it and only "}" is left to scan.
  EXPECT_EQ(Substitute("\xE2{0}", {"x"}), "\xE2{0}");
  EXPECT_EQ(Substitute("a\xE2", {"x"}), "a\xE2");  // cut short at the end
}

// The placeholders as the numbered texts "{%d}" printed into six bytes, tried in order.
int32_t ReferenceMatch(const char* text, int32_t count, int32_t* length) {
  char placeholder[16];
  for (int32_t i = 0; i < count; ++i) {
    snprintf(placeholder, sizeof placeholder, "{%d}", i);
    // For index 1000 this cuts "{1000}" to "{1000". Up to "{999}" the text has at most five
    // characters, so nothing is lost.
    placeholder[5] = '\0';  // what a six-byte buffer keeps
    size_t size = strlen(placeholder);
    // The lowest index whose text is a prefix wins. With a count of 10001, "{10000}" gives 1000,
    // because "{1000" is tried long before index 10000.
    if (strncmp(text, placeholder, size) == 0) {
      *length = static_cast<int32_t>(size);
      return i;
    }
  }
  return -1;
}

TEST(TextSubstitutionTest, TheMatcherRecognisesExactlyThePrintedPlaceholders) {
  const char* texts[] = {"{0}",    "{9}",     "{10}",    "{99}",   "{100}",  "{999}",  "{1000}",
                         "{1000",  "{1001}",  "{1234x",  "{9999}", "{10000}", "{12345}", "{20001}",
                         "{010}",  "{00}",    "{-1}",    "{",      "{}",     "{abc}",  "{5",
                         "{12",    "{123"};
  // The counts lie around the points where an index gains a digit: 1000 ends at index 999, 1001 is
  // the first to include 1000, and 1235 is the first to match "{1234x".
  const int32_t counts[] = {1, 5, 11, 100, 101, 999, 1000, 1001, 1235, 10000, 10001, 20002, 123457};
  for (int32_t count : counts) {
    for (const char* text : texts) {
      int32_t expectedLength = -1;
      int32_t length = -1;
      const int32_t expected = ReferenceMatch(text, count, &expectedLength);
      const int32_t got = String_MatchPlaceholder(text, count, &length);
      EXPECT_EQ(got, expected) << text << " with " << count;
      // Without a match only the returned -1 is compared, not the length.
      if (expected >= 0) {
        EXPECT_EQ(length, expectedLength) << text << " with " << count;
      }
    }
  }
}

TEST(TextSubstitutionTest, FromIndex1000APlaceholderIsItsFirstFiveCharacters) {
  // The vector gets its full size up front because arguments keeps pointers into its strings.
  // Growing it later could move them and leave the pointers dangling.
  std::vector<std::string> values(1001);
  std::vector<const char*> arguments;
  for (size_t i = 0; i < values.size(); ++i) {
    values[i] = "v" + std::to_string(i);
    arguments.push_back(values[i].c_str());
  }
  // "{1000}" is consumed only up to its last digit, so its "}" is copied after the value, and
  // "{1000" without a brace is replaced as well.
  EXPECT_EQ(Substitute("{999}|{1000}|{1000", arguments), "v999|v1000}|v1000");
}

TEST(TextSubstitutionTest, ReplacementFindsWholeCharactersWithoutOverlap) {
  struct Case {
    const char* text;
    const char* search;
    const char* replacement;
    bool all;
    const char* expected;
  };
  // The scan goes on behind each match: "aaa" matches "aa" once and the single "a" left over is
  // copied, giving "ba". An empty search text matches nowhere and leaves the text as it is.
  const Case cases[] = {
      {"aaaa", "aa", "b", true, "bb"},
      {"aaaa", "aa", "b", false, "baa"},
      {"aaa", "aa", "b", true, "ba"},
      {"abc", "", "x", true, "abc"},
      {"abcabc", "bc", "", true, "aa"},
      {"abc", "abcd", "x", true, "abc"},
      {"x.y.z", ".", "--", true, "x--y--z"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9", "e", true, "ete"},
      {"\xC3\xA9", "\xA9", "!", true, "\xC3\xA9"},  // the second byte of a character never matches
      {"ab\xE2", "b", "B", true, "aB\xE2"},
      {"", "a", "b", true, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Replace(c.text, c.search, c.replacement, c.all), c.expected) << c.text << " / " << c.search;
  }
  EXPECT_EQ(Replace(nullptr, "a", "b", true), "");
}

}  // namespace
