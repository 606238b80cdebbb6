/*
 * Checks small helpers: reading environment variables, cutting a file name off a path, rounding up
 * to a power of two and narrowing 16-bit text. Returned texts belong to the caller, so Take copies
 * and frees them.
 */
#include "runtime/Files/Support/SupportVarious.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runtime/Platform/MemoryManager.h"

namespace {

// Takes a returned memory-manager text into a std::string and frees it.
std::string Take(char* text) {
  std::string copy = text ? text : "<null>";
  KV_FREE(text);
  return copy;
}

}  // namespace

TEST(SupportVarious, GetEnvCopiesTheValueOrAnswersNull) {
  setenv("KV_SUPPORT_TEST_VARIABLE", "value \xC3\xA9", 1);
  EXPECT_EQ(Take(Support_GetEnv("KV_SUPPORT_TEST_VARIABLE")), "value \xC3\xA9");
  setenv("KV_SUPPORT_TEST_VARIABLE", "", 1);
  EXPECT_EQ(Take(Support_GetEnv("KV_SUPPORT_TEST_VARIABLE")), "");
  unsetenv("KV_SUPPORT_TEST_VARIABLE");
  // A variable that is not set gives null, while one set to nothing gives an empty text.
  EXPECT_EQ(Support_GetEnv("KV_SUPPORT_TEST_VARIABLE"), nullptr);
}

TEST(SupportVarious, FilenamePathCutsAtTheLastSeparator) {
  const struct {
    const char* path;
    bool keep;
    const char* expected;
  } cases[] = {
      {"C:\\games\\a.txt", false, "C:\\games"},
      {"C:\\games\\a.txt", true, "C:\\games\\"},
      {"a.txt", false, ""},
      {"a.txt", true, ""},
      {"a/b\\c", false, "a/b"},
      {"dir/sub/", false, "dir/sub"},
      {"/a", false, ""},
      {"/a", true, "/"},
      {"", true, ""},
      {"\xC3\xA9t\xC3\xA9/x", false, "\xC3\xA9t\xC3\xA9"},
  };
  for (const auto& c : cases) {
    // Both kinds of slash separate, and the later one counts: "a/b\\c" is cut to "a/b". Without a
    // separator the answer is empty, even when it should be kept.
    EXPECT_EQ(Take(Support_FilenamePath(c.path, c.keep)), c.expected)
        << c.path << " keep=" << c.keep;
  }
}

TEST(SupportVarious, NextPowerOfTwoWrapsAtThirtyTwoBits) {
  const struct {
    uint32_t n;
    uint32_t expected;
  } cases[] = {
      {0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {64, 64}, {65, 128},
      {0x80000000u, 0x80000000u}, {0x80000001u, 0}, {0xFFFFFFFFu, 0},
  };
  // The next power above 0x80000001 is 2 to the 32nd, which no longer fits and becomes 0.
  for (const auto& c : cases) EXPECT_EQ(Support_NextPowerOfTwo(c.n), c.expected) << c.n;
}

TEST(SupportVarious, WideToNarrowKeepsTheLowByteOfEachUnit) {
  const uint16_t wide[] = {'a', 'b', 0x00E9, 0x20AC, 0};
  // 0x20AC loses its high byte and leaves AC.
  EXPECT_EQ(Take(Common_WideToNarrow(wide)), "ab\xE9\xAC");
  const uint16_t empty[] = {0};
  EXPECT_EQ(Take(Common_WideToNarrow(empty)), "");
}
