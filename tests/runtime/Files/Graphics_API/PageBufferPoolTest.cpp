// The decoder's pool of page blocks: a block given back is lent again to a page it holds, the
// pool keeps its largest blocks, and none beside a new one, and under the address sanitizer pixels given back, or past the
// bytes lent, still fault when written.
#include "runtime/Files/Graphics_API/WinMetro/PageBufferPool.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>

#include "host/HostSanitizer.h"

namespace {

constexpr size_t kPage = 256 * 256 * 4;

TEST(PageBufferPool, ABlockGivenBackIsLentAgainToTheSmallestPageItHolds) {
  PageBufferPool pool(2);
  size_t bigCap = 0, smallCap = 0, tinyCap = 0, cap = 0;
  uint8_t* big = pool.Take(4 * kPage, &bigCap);
  uint8_t* small = pool.Take(kPage, &smallCap);
  uint8_t* tiny = pool.Take(kPage / 4, &tinyCap);
  EXPECT_EQ(bigCap, 4 * kPage);
  pool.Give(big, bigCap);
  pool.Give(small, smallCap);
  pool.Give(tiny, tinyCap);  // the pool is full: the smallest block goes
  EXPECT_EQ(pool.Kept(), 2u);

  EXPECT_EQ(pool.Take(kPage / 2, &cap), small) << "the smallest block that holds the page";
  EXPECT_EQ(cap, kPage);
  uint8_t* again = pool.Take(2 * kPage, &cap);
  EXPECT_EQ(again, big);
  EXPECT_EQ(cap, 4 * kPage);
  again[2 * kPage - 1] = 1;  // the bytes lent are writable
  pool.Give(again, cap);
  pool.Give(small, kPage);
  // A page none holds gets a new block, and the kept ones go rather than stay beside it.
  uint8_t* fresh = pool.Take(8 * kPage, &cap);
  EXPECT_EQ(cap, 8 * kPage);
  EXPECT_EQ(pool.Kept(), 0u);
  pool.Give(fresh, cap);
  EXPECT_EQ(pool.Take(kPage, &cap), fresh);
  pool.Give(fresh, cap);
  pool.Clear();
  EXPECT_EQ(pool.Kept(), 0u);
}

// A block the pool lets go is given back to the system at once, not kept resident by the heap:
// its pages are no longer mapped.
TEST(PageBufferPool, ABlockFreedIsGivenBackToTheSystem) {
  PageBufferPool pool(1);
  size_t firstCap = 0, secondCap = 0;
  uint8_t* first = pool.Take(4 * kPage, &firstCap);
  uint8_t* second = pool.Take(4 * kPage, &secondCap);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  std::memset(first, 1, 4 * kPage);
  std::memset(second, 1, 4 * kPage);
  auto mapped = [](uint8_t* block) {
    unsigned char resident = 0;
    return mincore(block, 4096, &resident) == 0;
  };
  pool.Give(first, firstCap);
  pool.Give(second, secondCap);  // the pool is full: this one goes
  EXPECT_TRUE(mapped(first));
  EXPECT_FALSE(mapped(second));
  size_t largerCap = 0;
  uint8_t* larger = pool.Take(8 * kPage, &largerCap);  // the kept one does not hold it: it goes
  const bool reused = first >= larger && first < larger + largerCap;  // the system may map it again
  EXPECT_TRUE(reused || !mapped(first));
  pool.Give(larger, largerCap);
  pool.Clear();
  EXPECT_FALSE(mapped(larger));
}

#ifdef KV_ADDRESS_SANITIZER
TEST(PageBufferPoolDeathTest, PixelsGivenBackOrPastTheBytesLentFaultWhenWritten) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        PageBufferPool pool(2);
        size_t cap = 0;
        uint8_t* block = pool.Take(kPage, &cap);
        pool.Give(block, cap);
        block[100] = 1;
      },
      "use-after-poison");
  EXPECT_DEATH(
      {
        PageBufferPool pool(2);
        size_t cap = 0;
        uint8_t* block = pool.Take(4 * kPage, &cap);
        pool.Give(block, cap);
        uint8_t* lent = pool.Take(kPage, &cap);
        lent[kPage] = 1;
      },
      "use-after-poison");
}
#endif

}  // namespace
