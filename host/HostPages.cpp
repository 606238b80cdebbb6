/*
 * Maps anonymous pages with mmap, both calls rounding through PageSpan so that the lengths agree.
 */
#include "host/HostPages.h"

#include <sys/mman.h>
#include <unistd.h>

namespace host {

size_t PageSpan(size_t bytes) {
  static const size_t page = size_t(sysconf(_SC_PAGESIZE));
  // With 4096-byte pages, 1 gives 4096, 4096 stays and 4097 gives 8192.
  return (bytes + page - 1) / page * page;
}

void* MapPages(size_t bytes) {
  if (bytes == 0) return nullptr;
  void* block = mmap(nullptr, PageSpan(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

void UnmapPages(void* block, size_t bytes) {
  if (block != nullptr) munmap(block, PageSpan(bytes));
}

}  // namespace host
