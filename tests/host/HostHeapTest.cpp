// The C heap's free blocks given back to the system: amid live blocks, where a trim of the heap's
// top does not reach, their pages leave the resident set, and the live blocks keep their bytes.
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

TEST(HostHeapTest, FreeBlocksAmidLiveOnesLeaveTheResidentSetWhenGivenBack) {
#if defined(KV_ADDRESS_SANITIZER)
  GTEST_SKIP() << "the sanitizer's allocator keeps its own free blocks";
#endif
  host::KeepFreedBlocksInHeap();  // an 8 MB block is the heap's, not a mapping of its own
  constexpr size_t kBytes = size_t(8) << 20;
  constexpr size_t kLive = 64 << 10;
  auto* freed = static_cast<unsigned char*>(std::malloc(kBytes));
  auto* live = static_cast<unsigned char*>(std::malloc(kLive));
  ASSERT_NE(freed, nullptr);
  ASSERT_NE(live, nullptr);
  std::memset(freed, 1, kBytes);
  std::memset(live, 2, kLive);
  // Its middle, clear of the heap's own words at its ends.
  unsigned char* middle = freed + (1 << 20);
  const size_t middleBytes = kBytes - (2 << 20);
  std::free(freed);
  ASSERT_GT(ResidentPages(middle, middleBytes), 0) << "freed, the block is still resident";
  host::ReturnFreeHeapPages();
  EXPECT_EQ(ResidentPages(middle, middleBytes), 0);
  EXPECT_EQ(live[0], 2);
  EXPECT_EQ(live[kLive - 1], 2);
  // The space is still the heap's: a block of its size is had again and written.
  auto* again = static_cast<unsigned char*>(std::malloc(kBytes));
  ASSERT_NE(again, nullptr);
  std::memset(again, 3, kBytes);
  EXPECT_EQ(again[kBytes / 2], 3);
  std::free(again);
  std::free(live);
}

}  // namespace
