/*
 * Measures and tunes the glibc heap and can limit the address space for tests. The tuning calls
 * change settings of the whole process, and sanitizer builds leave out the page advice and the
 * trimming.
 */
#include "host/HostHeap.h"
#include "host/HostSanitizer.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#if defined(KV_ADDRESS_SANITIZER)
// The sanitizer runtime's allocator query (g++ ships no header for it).
extern "C" int __sanitizer_get_ownership(const volatile void* address);
#endif

namespace host {

uint64_t HeapBytesInUse() {
  // uordblks counts the arenas' used chunks; blocks large enough to be mapped on their own are
  // counted in hblkhd only.
  struct mallinfo2 info = mallinfo2();
  return uint64_t(info.uordblks) + uint64_t(info.hblkhd);
}

size_t HeapBlockUsableSize(void* block) { return block ? malloc_usable_size(block) : 0; }

void AdviseLargePages(void* block, size_t bytes) {
#if defined(MADV_HUGEPAGE) && !defined(KV_ADDRESS_SANITIZER)
  constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
  // Rounds the start up and the end down to 2 MB, so neighbouring memory is not affected. A 6 MB
  // block at 3 MB advises 4 to 8 MB; one of 1.5 MB there holds no whole page and is skipped.
  const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kLargePage - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
  (void)block;
  (void)bytes;
#endif
}

void KeepFreedBlocksInHeap() {
  // Setting the threshold explicitly also stops glibc from adjusting it as blocks are freed.
  mallopt(M_MMAP_THRESHOLD, int(kHeapBlockLimit));
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

void ReturnFreeHeapPages() {
#if !defined(KV_ADDRESS_SANITIZER)
  malloc_trim(0);
#endif
}

bool HeapOwnsBlock(const void* address) {
#if defined(KV_ADDRESS_SANITIZER)
  return address && __sanitizer_get_ownership(address) != 0;
#else
  (void)address;
  return false;
#endif
}

bool CapAddressSpace(uint64_t extraBytes) {
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return false;
  // The first statm field is the total virtual size in pages, hence the multiplication by the page
  // size.
  unsigned long long pages = 0;
  bool read = std::fscanf(statm, "%llu", &pages) == 1;
  std::fclose(statm);
  rlimit limit{};
  if (!read || getrlimit(RLIMIT_AS, &limit) != 0) return false;
  rlim_t cap = rlim_t(pages * uint64_t(sysconf(_SC_PAGESIZE)) + extraBytes);
  if (limit.rlim_max != RLIM_INFINITY && cap > limit.rlim_max) return false;
  // Only the soft limit changes; the hard limit stays as it was.
  limit.rlim_cur = cap;
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

}  // namespace host
