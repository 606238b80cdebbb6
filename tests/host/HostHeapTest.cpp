// The C heap's free blocks given back to the system: a large block as it is freed, the heap's own
// blocks amid live ones (where a trim of the heap's top does not reach) when its free pages are
// given back.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/HostHeap.h"
#include "host/HostSanitizer.h"

namespace {

// Resident pages of the whole pages inside [start, start + bytes); none where the process maps
// nothing there any more (the heap's top given back whole).
long ResidentPages(const void* start, size_t bytes) {
  const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t from = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(page - 1);
  std::vector<unsigned char> in((to - from) / page);
  if (mincore(reinterpret_cast<void*>(from), to - from, in.data()) != 0) return errno == ENOMEM ? 0 : -1;
  long resident = 0;
  for (unsigned char p : in) resident += p & 1;
  return resident;
}

// A block the heap keeps stays resident once freed until its free pages are given back; a larger
// one, a mapping of its own, leaves the resident set as it is freed. Either way the live blocks
// keep their bytes and the space is had again.
TEST(HostHeapTest, FreedBlocksLeaveTheResidentSetAtTheirFreeOrWhenGivenBack) {
#if defined(KV_ADDRESS_SANITIZER)
  GTEST_SKIP() << "the sanitizer's allocator keeps its own free blocks";
#endif
  host::KeepFreedBlocksInHeap();
  struct Case {
    size_t bytes;
    bool residentOnceFreed;  // until given back
  };
  constexpr Case kCases[] = {
      {host::kHeapBlockLimit * 3 / 4, true},  // the heap's own, amid live blocks: no trim of its top reaches it
      {host::kHeapBlockLimit * 4, false},     // a mapping of its own
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bytes);
    constexpr size_t kLive = 64 << 10;
    auto* freed = static_cast<unsigned char*>(std::malloc(c.bytes));
    auto* live = static_cast<unsigned char*>(std::malloc(kLive));
    ASSERT_NE(freed, nullptr);
    ASSERT_NE(live, nullptr);
    std::memset(freed, 1, c.bytes);
    std::memset(live, 2, kLive);
    // Its middle, clear of the heap's own words at its ends.
    unsigned char* middle = freed + c.bytes / 8;
    const size_t middleBytes = c.bytes * 3 / 4;
    ASSERT_GT(ResidentPages(middle, middleBytes), 0);
    std::free(freed);
    EXPECT_EQ(ResidentPages(middle, middleBytes) > 0, c.residentOnceFreed);
    host::ReturnFreeHeapPages();
    EXPECT_EQ(ResidentPages(middle, middleBytes), 0);
    EXPECT_EQ(live[0], 2);
    EXPECT_EQ(live[kLive - 1], 2);
    auto* again = static_cast<unsigned char*>(std::malloc(c.bytes));
    ASSERT_NE(again, nullptr);
    std::memset(again, 3, c.bytes);
    EXPECT_EQ(again[c.bytes / 2], 3);
    std::free(again);
    std::free(live);
  }
}

}  // namespace
