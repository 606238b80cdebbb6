/*
 * Checks how a CBucket pool carves pages into equal elements, hands them out and takes them back.
 * AddPage puts a page at the head of the chain that Pages and NextPage walk. PopFree takes from
 * the free list and returns null when it is empty, while Alloc adds a page in that case. The
 * expected addresses come from FirstElement, which works out the layout independently of the pool.
 * Tests that let a pool allocate pages must end by giving them back themselves, mostly through
 * ReleasePages.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "runtime/Platform/Bucket.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Pools never give their pages back; a test's own pool does, so its pages do not leak.
void ReleasePages(CBucketBase& pool) {
  // The link to the next page is read before the page is freed, because it is found through the
  // page itself. The final Reset drops the pool's pointers into the freed pages.
  void* page = pool.Pages();
  while (page) {
    void* next = CBucketBase::NextPage(page);
    MemoryManager_Free(page);
    page = next;
  }
  pool.Reset();
}

// Adds the 16-byte header and one full element, then rounds down to a multiple of the element
// size, which must be a power of two. With 8-byte elements a page at 0x1000 gives 0x1018: when the
// address behind the header is already aligned, one whole slot is skipped.
uintptr_t FirstElement(const void* page, uintptr_t elementSize) {
  return (uintptr_t(page) + 16 + elementSize) & ~(elementSize - 1);
}

TEST(BucketTest, NewPageIsHandedOutFromItsLastElementDown) {
  CBucket<8, 131072, 1> pool;
  ASSERT_TRUE(pool.AddPage());
  void* page = pool.Pages();
  EXPECT_EQ(CBucketBase::PageOwner(page), &pool);
  EXPECT_EQ(CBucketBase::NextPage(page), nullptr);
  // 131072 / 8 is 16384 slots, less one, so the elements are numbered 0 to 16382 and the first one
  // popped is number 16382.
  ASSERT_EQ(pool.FreeCount(), 16383);

  uintptr_t first = FirstElement(page, 8);
  auto* last = static_cast<char*>(pool.PopFree());
  auto* secondToLast = static_cast<char*>(pool.PopFree());
  EXPECT_EQ(uintptr_t(last), first + 16382 * 8);
  EXPECT_EQ(last - secondToLast, 8);
  EXPECT_EQ(pool.UsedCount(), 2);
  EXPECT_EQ(pool.FreeCount(), 16381);

  void* element = nullptr;
  // Two of the 16383 elements are gone, so these 16381 pops empty the page and end on its lowest
  // element. PopFree then returns null instead of adding a page.
  for (int i = 0; i < 16381; ++i) element = pool.PopFree();
  EXPECT_EQ(uintptr_t(element), first);
  EXPECT_EQ(pool.PopFree(), nullptr);

  // An empty free list takes a new page in front of the chain.
  EXPECT_NE(pool.Alloc(), nullptr);
  EXPECT_NE(pool.Pages(), page);
  EXPECT_EQ(CBucketBase::NextPage(pool.Pages()), page);
  // The 16383 elements of the first page plus the one Alloc has just taken from the new page.
  EXPECT_EQ(pool.UsedCount(), 16384);
  ReleasePages(pool);
}

// Pops a whole fresh page and checks that each element lies inside the block, is aligned to its
// own size and sits directly below the one before.
template <int ElementSize, int PageBytes, int Flag>
void CheckPageLayout(int expectedElements) {
  SCOPED_TRACE(testing::Message() << "CBucket<" << ElementSize << ", " << PageBytes << ", "
                                  << Flag << ">");
  using Pool = CBucket<ElementSize, PageBytes, Flag>;
  EXPECT_EQ(Pool::kElementsPerPage, expectedElements);
  // The extra element's worth of bytes leaves room for the alignment. The first element starts at
  // most one element size behind the header, so with one slot fewer than PageBytes / ElementSize
  // the last one still ends within PageBytes of the header's end.
  EXPECT_EQ(Pool::kPageBlockBytes, uint64_t(PageBytes) + 16 + ElementSize);
  Pool pool;
  EXPECT_EQ(pool.ElementSize(), ElementSize);
  ASSERT_TRUE(pool.AddPage());
  ASSERT_EQ(pool.FreeCount(), expectedElements);
  uintptr_t begin = uintptr_t(pool.Pages()) + 16;
  uintptr_t end = begin + PageBytes;
  // UINTPTR_MAX marks that there is no previous element yet, so the first pop passes the
  // descending check.
  uintptr_t previous = UINTPTR_MAX;
  // The results are gathered in flags and reported once after the loop, as a page can hold 65535
  // elements.
  bool allInside = true, allAligned = true, descending = true;
  for (int i = 0; i < expectedElements; ++i) {
    uintptr_t element = uintptr_t(pool.PopFree());
    allInside &= element >= begin && element + ElementSize <= end;
    allAligned &= element % ElementSize == 0;
    descending &= element == previous - ElementSize || previous == UINTPTR_MAX;
    previous = element;
    // A fresh page is filled with 0x78 behind each element's link word.
    if (i == 0 && ElementSize > 8) {
      EXPECT_EQ(reinterpret_cast<unsigned char*>(element)[8], 0x78);
      EXPECT_EQ(reinterpret_cast<unsigned char*>(element)[ElementSize - 1], 0x78);
    }
  }
  EXPECT_TRUE(allInside);
  EXPECT_TRUE(allAligned);
  EXPECT_TRUE(descending);
  EXPECT_EQ(pool.PopFree(), nullptr);
  ReleasePages(pool);
}

TEST(BucketTest, PageLayoutOfEveryPoolInUse) {
  // The expected count is PageBytes / ElementSize - 1 in each row, for example 262144 / 16384 =
  // 16, less one, gives 15.
  CheckPageLayout<8, 131072, 1>(16383);
  CheckPageLayout<16, 262144, 1>(16383);
  CheckPageLayout<32, 262144, 1>(8191);
  CheckPageLayout<64, 524288, 1>(8191);
  CheckPageLayout<128, 524288, 1>(4095);
  CheckPageLayout<256, 1048576, 1>(4095);
  CheckPageLayout<512, 2097152, 1>(4095);
  CheckPageLayout<16384, 262144, 1>(15);
  CheckPageLayout<16, 1048576, 0>(65535);
  CheckPageLayout<32768, 1048576, 0>(31);
}

// A page's elements are written as the free list reaches them, 64 KB at a time from the top: a
// page given zeroed keeps its lower elements zero until then.
TEST(BucketTest, PageIsWrittenOnlyAsFarAsItIsHandedOut) {
  using Pool = CBucket<512, 2097152, 1>;
  // Static because the block is over 2 MB, too much to put on the stack. With this alignment the
  // first element lies exactly 512 bytes into the block.
  alignas(512) static unsigned char block[Pool::kPageBlockBytes + 512];
  std::memset(block, 0, sizeof block);
  Pool pool;
  pool.AddPage(block);
  const uintptr_t first = FirstElement(block, 512);
  auto* lowest = reinterpret_cast<unsigned char*>(first);
  // The first pop prepares only the top 64 KB, which is 128 elements of 512 bytes, so the lowest
  // element must still hold the zeros from memset.
  ASSERT_NE(pool.PopFree(), nullptr);
  EXPECT_EQ(lowest[8], 0);
  EXPECT_EQ(lowest[511], 0);
  // One pop was made above and 4093 follow, leaving one of the 4095 elements. By then the lowest
  // part has been written, so the fill shows before the element itself is popped.
  for (int i = 1; i < Pool::kElementsPerPage - 1; ++i) ASSERT_NE(pool.PopFree(), nullptr);
  EXPECT_EQ(pool.FreeList(), lowest);
  EXPECT_EQ(lowest[8], 0x78);
  EXPECT_EQ(lowest[511], 0x78);
  EXPECT_EQ(pool.PopFree(), lowest);
  EXPECT_EQ(pool.PopFree(), nullptr);
  // Only Reset here: the block is static storage, not a MemoryManager allocation, so ReleasePages
  // must not free it.
  pool.Reset();
}

// Elements come out as from a page chained whole: freed ones first, then the rest of the page
// from the top, and a page added while another is partly handed out goes in front of all of it.
TEST(BucketTest, OrderAcrossPartsFreesAndPages) {
  using Pool = CBucket<512, 2097152, 1>;
  Pool pool;
  ASSERT_TRUE(pool.AddPage());
  // Taken before the second AddPage, after which Pages returns the newer page.
  const uintptr_t first = FirstElement(pool.Pages(), 512);
  auto element = [&](int i) { return reinterpret_cast<void*>(first + uintptr_t(i) * 512); };
  const int n = Pool::kElementsPerPage;
  // 200 pops use up the first part of 128 elements and 72 of the second, so the page is left
  // partly handed out in the middle of a part.
  for (int i = n - 1; i >= n - 200; --i) ASSERT_EQ(pool.PopFree(), element(i)) << i;  // 2 parts
  pool.PushFree(element(n - 7));
  pool.PushFree(element(n - 150));
  pool.ValidateFreeList();
  void* older = pool.Pages();
  ASSERT_TRUE(pool.AddPage());
  ASSERT_NE(pool.Pages(), older);
  const uintptr_t newFirst = FirstElement(pool.Pages(), 512);
  // The new page has to be used up completely before the older page's freed elements and its
  // untouched rest come out.
  for (int i = n - 1; i >= 0; --i) ASSERT_EQ(uintptr_t(pool.PopFree()), newFirst + uintptr_t(i) * 512) << i;
  // The two freed elements return in reverse order of their release, ahead of element n - 201,
  // where the first run of pops stopped.
  EXPECT_EQ(pool.PopFree(), element(n - 150));
  EXPECT_EQ(pool.PopFree(), element(n - 7));
  for (int i = n - 201; i >= 0; --i) ASSERT_EQ(pool.PopFree(), element(i)) << i;
  EXPECT_EQ(pool.PopFree(), nullptr);
  EXPECT_EQ(pool.FreeCount(), 0);
  EXPECT_EQ(pool.UsedCount(), 2 * n);
  ReleasePages(pool);
}

TEST(BucketTest, LastFreedIsReusedFirst) {
  CBucket<64, 524288, 1> pool;
  void* a = pool.Alloc();
  void* b = pool.Alloc();
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(pool.Free(a));
  EXPECT_TRUE(pool.Free(b));
  // The free list works as a stack: b was freed last, so it comes out first.
  EXPECT_EQ(pool.PopFree(), b);
  EXPECT_EQ(pool.PopFree(), a);
  ReleasePages(pool);
}

// With 0 as its last template argument the pool looks up whether an address is one of its
// elements. Free answers false for others and leaves both counts as they were.
TEST(BucketTest, CheckedPoolTakesBackOnlyItsOwnElements) {
  CBucket<16, 1048576, 0> pool;
  CBucket<16, 1048576, 0> other;
  void* mine = pool.Alloc();
  void* theirs = other.Alloc();
  // Aligned like a real element, so the refusal cannot be due to alignment alone.
  alignas(16) char outside[16];
  ASSERT_TRUE(mine && theirs);
  int32_t freeBefore = pool.FreeCount();

  EXPECT_FALSE(pool.Free(outside));
  EXPECT_FALSE(pool.Free(theirs));
  EXPECT_FALSE(pool.Free(static_cast<char*>(pool.Pages()) + 8));  // the page header
  EXPECT_EQ(pool.FreeCount(), freeBefore);
  EXPECT_EQ(pool.UsedCount(), 1);

  EXPECT_TRUE(pool.Free(mine));
  EXPECT_EQ(pool.FreeCount(), freeBefore + 1);
  EXPECT_EQ(pool.UsedCount(), 0);
  EXPECT_TRUE(other.Free(theirs));
  ReleasePages(pool);
  ReleasePages(other);
}

TEST(BucketTest, ResetForgetsPagesWithoutReleasingThem) {
  CBucket<32, 262144, 1> pool;
  ASSERT_NE(pool.Alloc(), nullptr);
  // The page address must be kept before Reset, since the pool cannot name the page afterwards and
  // ReleasePages would find an empty chain.
  void* page = pool.Pages();
  pool.Reset();
  EXPECT_EQ(pool.Pages(), nullptr);
  EXPECT_EQ(pool.FreeList(), nullptr);
  EXPECT_EQ(pool.UsedCount(), 0);
  EXPECT_EQ(pool.FreeCount(), 0);
  // The page is still a live block of its own.
  std::memset(page, 0, CBucket<32, 262144, 1>::kPageBlockBytes);
  MemoryManager_Free(page);
}

TEST(BucketDeathTest, ValidateFreeListStopsOnAnElementOutsideThePages) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CBucket<16, 262144, 1> pool;
  ASSERT_TRUE(pool.AddPage());
  pool.ValidateFreeList();  // a sound list passes
  // The statement runs in a child process, so the foreign element never enters this process's pool
  // and ReleasePages below still walks a sound chain.
  EXPECT_DEATH(
      {
        alignas(16) static char foreign[16];
        pool.Free(foreign);
        pool.ValidateFreeList();
      },
      "Heap corrupt");
  ReleasePages(pool);
}

}  // namespace
