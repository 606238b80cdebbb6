#include "runtime/Files/Code/UTF8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// A heap copy of the bytes with their terminator and nothing after it, so the sanitizer build
// catches any read past the end.
struct ExactText {
  explicit ExactText(const std::string& bytes) : size(bytes.size()), data(new char[size + 1]) {
    std::memcpy(data.get(), bytes.c_str(), size + 1);
  }
  const char* get() const { return data.get(); }
  const char* end() const { return data.get() + size; }
  size_t size;
  std::unique_ptr<char[]> data;
};

int64_t ReferenceLength(const std::string& bytes) {
  int64_t count = 0;
  for (unsigned char byte : bytes) count += (byte & 0xC0) != 0x80;
  return count;
}

}  // namespace

TEST(UTF8, EncodesAndDecodesEachSequenceLength) {
  const struct {
    uint32_t codePoint;
    const char* bytes;
  } cases[] = {
      {0x41, "A"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x1F600, "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    char buffer[8] = {};
    char* cursor = buffer;
    UTF8_PutChar(&cursor, c.codePoint);
    size_t size = std::strlen(c.bytes);
    EXPECT_EQ(std::string(buffer, cursor), c.bytes) << std::hex << c.codePoint;

    ExactText text(c.bytes);
    const char* p = text.get();
    EXPECT_EQ(UTF8_PeekChar(p), c.codePoint);
    EXPECT_EQ(UTF8_DecodeChar(&p), c.codePoint);
    EXPECT_EQ(static_cast<size_t>(p - text.get()), size);
  }
}

TEST(UTF8, LengthCountsCodePointsAtEveryAlignment) {
  EXPECT_EQ(UTF8_Length("abc\xE2\x82\xAC"), 4);
  EXPECT_EQ(UTF8_Length(""), 0);

  // Long enough for the word loop; every start offset and cut point moves the terminator
  // through each position of an aligned word.
  const std::string unit = "ab\xC3\xA9z\xE2\x82\xAC" "q\xF0\x9F\x98\x80" "0123456789";
  std::string mixed;
  for (int i = 0; i < 6; ++i) mixed += unit;
  for (size_t offset = 0; offset < 8; ++offset) {
    for (size_t cut = mixed.size() - 16; cut <= mixed.size(); ++cut) {
      std::string bytes = mixed.substr(offset, cut - offset);
      ExactText text(bytes);
      EXPECT_EQ(UTF8_Length(text.get()), ReferenceLength(bytes)) << offset << " " << cut;
    }
  }
}

TEST(UTF8, CompareNStopsAfterCountOrAtBothEnds) {
  const struct {
    const char* a;
    const char* b;
    int32_t count;
    int sign;
  } cases[] = {
      {"abc", "abd", 2, 0},
      {"abc", "abd", 3, -1},
      {"abc", "abc", 10, 0},
      {"", "", 5, 0},
      {"ab", "abc", 3, -1},
      {"abc", "ab", 3, 1},
      {"\xE2\x82\xAC", "\xC3\xA9", 1, 1},
      {"x", "y", 0, 0},
  };
  for (const auto& c : cases) {
    int32_t result = UTF8_CompareN(c.a, c.b, c.count);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " / " << c.b << " n=" << c.count;
  }
  EXPECT_EQ(UTF8_CompareN("abc", "abd", 3), 'c' - 'd');
}

TEST(UTF8, CompareNoCaseLowerCasesBeforeComparing) {
  const struct {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"Hello", "hELLO", 0},
      {"", "", 0},
      {"ABC", "abd", -1},
      {"abc", "ABD", 1},  // the sign comes from the code points as decoded: 'c' - 'D'
      {"abc", "ab", 1},
      {"ab", "ABC", -1},
  };
  for (const auto& c : cases) {
    int32_t result = UTF8_CompareNoCase(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " / " << c.b;
  }
  // The difference is of the code points as decoded, not of their lower-case forms.
  EXPECT_EQ(UTF8_CompareNoCase("Xa", "xb"), 'a' - 'b');
}

TEST(UTF8, CompareNoCaseEndsWhereEitherTextEnds) {
  // U+10000 has low 16 bits of 0, so its 16-bit lower-case form equals the terminator's.
  ExactText shorter("a");
  ExactText longer("a\xF0\x90\x80\x80" "b");
  EXPECT_LT(UTF8_CompareNoCase(shorter.get(), longer.get()), 0);
  EXPECT_GT(UTF8_CompareNoCase(longer.get(), shorter.get()), 0);
}

TEST(UTF8, FindLastOfWalksBackFromTheTerminator) {
  const char* text = "a/b\\c";
  EXPECT_EQ(UTF8_FindLastOf(text, '/', '\\'), text + 3);
  EXPECT_EQ(UTF8_FindLastOf(text, '/', '/'), text + 1);
  EXPECT_EQ(UTF8_FindLastOf("abc", '/', '\\'), nullptr);
  EXPECT_EQ(UTF8_FindLastOf("", '/', '\\'), nullptr);
  EXPECT_EQ(UTF8_FindLastOf(text, '\0', 'x'), text + 5);
  const char* multibyte = "\xC3\xA9/\xE2\x82\xAC";
  EXPECT_EQ(UTF8_FindLastOf(multibyte, '/', '/'), multibyte + 2);
  EXPECT_EQ(UTF8_FindLastOf(multibyte, '\xC3', '\xE2'), nullptr);  // only characters below 0x80
  const char* leading = "/x";
  EXPECT_EQ(UTF8_FindLastOf(leading, '/', '\\'), leading);
}

TEST(UTF8, MalformedTextNeverReadsPastItsTerminator) {
  // A cut-short sequence decodes with its missing bits as zero and leaves the pointer on the
  // terminator.
  const struct {
    const char* bytes;
    int32_t steps;      // decode steps before the terminator
    uint32_t lastCode;  // the code point of the last step
  } cases[] = {
      {"\xE2", 1, 0x2000},           // lead byte alone
      {"a\xF0\x9F", 2, 0x1F000},     // four-byte sequence cut after one byte
      {"\xF0\x9F\x98", 1, 0x1F600},  // cut after two
      {"\xE2\x82", 1, 0x2080},       // three-byte sequence cut after one
      {"\xC3", 1, 0xC0},             // two-byte lead alone
      {"\x80\x80", 1, 0},            // stray continuation bytes read as a lead
      {"ab\xFF", 3, 0xF000},         // a byte that is no lead at all
  };
  for (const auto& c : cases) {
    ExactText text(c.bytes);
    const char* p = text.get();
    int32_t steps = 0;
    uint32_t last = 0;
    while (*p != 0 && steps < 10) {
      uint32_t peeked = UTF8_PeekChar(p);
      last = UTF8_DecodeChar(&p);
      EXPECT_EQ(peeked, last);
      ++steps;
    }
    EXPECT_EQ(steps, c.steps) << "case " << &c - cases;
    EXPECT_EQ(last, c.lastCode) << "case " << &c - cases;
    EXPECT_EQ(p, text.end()) << "case " << &c - cases;

    UTF8_Length(text.get());
    UTF8_CompareN(text.get(), text.get(), 10);
    UTF8_CompareNoCase(text.get(), "a");
    UTF8_FindLastOf(text.get(), '/', '\\');
  }
}

TEST(UTF8, StringListKeepsUniqueNamesOnly) {
  StringList list;
  for (const char* name : {"x", ".", "x", "..", "y", "x"}) StringList_AddUnique(&list, name);
  ASSERT_EQ(list.count, 2);
  EXPECT_STREQ(list.items[0], "x");
  EXPECT_STREQ(list.items[1], "y");
  StringList_Free(&list);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.items, nullptr);
}
