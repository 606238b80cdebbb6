// The runtime's allocator: size-class pools for small blocks, headed C-heap blocks for the rest.
//
// Invariants:
// - A headed block is one C-heap allocation of size + 32 bytes; the caller's address is 32 bytes
//   in. The header before it: [-32] link (8 bytes, always 0), [-24] size (low 32 bits),
//   [-20] 0xDEADC0DE, [-16] 0xBAADB00B, [-12] size (high 32 bits), [-8] not written. From its
//   allocation to its release the block's size is counted in the live headed-block bytes.
// - An aligned block lies inside a headed block, never in a pool. When it is not that block's own
//   start, [-8] holds 0x1234ABCD, [-4] the distance back to the start with bit 31 set, and
//   [-16] is 0, so it never passes for a headed block.
// - A pool element carries no header. Every page of the eight size classes is a headed block
//   entered in the page directory (PoolPageDirectory.h) with its size class; pages never overlap
//   and are never given back. An address is a pool element exactly when it lies inside a page of
//   the directory; the page's second word names its bucket.
// - Each thread keeps a short cache of free elements per size class (ThreadCache below): an
//   allocation pops from it and a release pushes onto it without the lock; the cache is refilled
//   from, and drained back to, the buckets under the lock. Cached elements count as free pool
//   bytes in the memory figures. A thread's cache goes back to the buckets when the thread ends.
// - A cache drains whole batches onto a stack of its class (Batches below) and refills from it
//   first; batched elements count as free pool bytes too.
// - Nothing comes from the pools before MemoryManager_Init: blocks from before then are headed
//   and are released by their headers.
// - The buckets and the cache registry are touched only under the lock; the page directory comes
//   straight from the C heap. Headed blocks need no lock: their byte counts are atomic.
// - The out-of-memory report and its handler run with the lock released.
#if !defined(KV_MEMORY_PASSTHROUGH)

#include "runtime/Platform/MemoryManager.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "host/HostEnv.h"
#include "host/HostHeap.h"
#include "runtime/Platform/Bucket.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManagerInternal.h"
#include "runtime/Platform/PoolPageDirectory.h"

namespace {

constexpr uint64_t kHeaderBytes = 32;
constexpr uint32_t kHeaderSentinel1 = 0xDEADC0DE;
constexpr uint32_t kHeaderSentinel2 = 0xBAADB00B;
constexpr uint32_t kAlignedSentinel = 0x1234ABCD;
constexpr uint32_t kAlignedDistanceFlag = 0x80000000u;
constexpr uint64_t kLargestSmallClass = 512;
constexpr uint64_t kPageClassSize = 16384;
constexpr uint32_t kPageClassIndex = 7;
constexpr uint32_t kSizeClassCount = 8;

struct SizeClass {
  CBucketBase* bucket;
  uint32_t elementSize;
  uint32_t pageBytes;
};

constinit CBucket<8, 131072, 1> s_bucket8;
constinit CBucket<16, 262144, 1> s_bucket16;
constinit CBucket<32, 262144, 1> s_bucket32;
constinit CBucket<64, 524288, 1> s_bucket64;
constinit CBucket<128, 524288, 1> s_bucket128;
constinit CBucket<256, 1048576, 1> s_bucket256;
constinit CBucket<512, 2097152, 1> s_bucket512;
constinit CBucket<16384, 262144, 1> s_bucket16384;

constinit const SizeClass s_sizeClasses[8] = {
    {&s_bucket8, 8, 131072},       {&s_bucket16, 16, 262144},   {&s_bucket32, 32, 262144},
    {&s_bucket64, 64, 524288},     {&s_bucket128, 128, 524288}, {&s_bucket256, 256, 1048576},
    {&s_bucket512, 512, 2097152},  {&s_bucket16384, 16384, 262144},
};

// Guarded by the lock.
constinit bool s_poolsEnabled = false;
constinit bool s_poolsInitialised = false;

// Free elements a cache gave back a batch at a time (under the lock). A batch is a chain of
// exactly kCacheBatch[c] elements ending in null; the batches are linked through the second word
// of each batch's first element, so a refill takes one without touching its elements. Walking a
// long free list instead costs a cache miss per element once the list is scattered, all of them
// in a row under the lock. The 8-byte class has no second word and no batches.
struct Batches {
  void* top;
  int32_t count;
};
constinit Batches s_batches[kSizeClassCount] = {};

constinit std::atomic<int64_t> s_liveHeadedBytes{0};
constinit std::atomic<int64_t> s_peakHeadedBytes{0};

// Header words may be read at any address a caller hands in, aligned or not.
uint32_t LoadWord(const void* address, ptrdiff_t offset) {
  uint32_t word;
  std::memcpy(&word, static_cast<const char*>(address) + offset, sizeof word);
  return word;
}
void StoreWord(void* address, ptrdiff_t offset, uint32_t word) {
  std::memcpy(static_cast<char*>(address) + offset, &word, sizeof word);
}

bool IsPoolSize(uint64_t size) { return size <= kLargestSmallClass || size == kPageClassSize; }

// Sizes 1..512 to the smallest class that holds them, 16,384 to its own class.
uint32_t SizeClassIndex(uint64_t size) {
  if (size == kPageClassSize) return kPageClassIndex;
  if (size <= 8) return 0;
  return uint32_t(std::bit_width(size - 1)) - 3;
}

void CountHeadedBytes(int64_t delta) {
  int64_t live = s_liveHeadedBytes.fetch_add(delta, std::memory_order_relaxed) + delta;
  int64_t peak = s_peakHeadedBytes.load(std::memory_order_relaxed);
  while (live > peak &&
         !s_peakHeadedBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
}

// Blocks this big (whole tables, mostly) are advised onto large pages. A block the C heap maps
// afresh is untouched until its first write, which then faults 2 MB at a time (calloc does not
// write such a block: its pages come zeroed).
constexpr uint64_t kLargePageBlockBytes = uint64_t{4} << 20;

void* AllocHeaded(uint64_t size, bool clear) {
  if (size > UINT64_MAX - kHeaderBytes) return nullptr;
  void* raw = clear ? std::calloc(1, size + kHeaderBytes) : std::malloc(size + kHeaderBytes);
  if (!raw) return nullptr;
  if (size >= kLargePageBlockBytes) host::AdviseLargePages(raw, size + kHeaderBytes);
  uint64_t link = 0;
  std::memcpy(raw, &link, sizeof link);
  void* block = static_cast<char*>(raw) + kHeaderBytes;
  StoreWord(block, -24, uint32_t(size));
  StoreWord(block, -20, kHeaderSentinel1);
  StoreWord(block, -16, kHeaderSentinel2);
  StoreWord(block, -12, uint32_t(size >> 32));
  CountHeadedBytes(int64_t(size));
  return block;
}

// The second sentinel is tested first: it lies 16 bytes in front of the address, inside the C
// heap's own chunk header when the block is foreign, so a foreign block is not read further back.
bool HasHeader(const void* block) {
  return LoadWord(block, -16) == kHeaderSentinel2 && LoadWord(block, -20) == kHeaderSentinel1;
}
uint64_t HeadedSize(const void* block) {
  return uint64_t(LoadWord(block, -24)) | uint64_t(LoadWord(block, -12)) << 32;
}

void FreeHeaded(void* block) {
  CountHeadedBytes(-int64_t(HeadedSize(block)));
  std::free(static_cast<char*>(block) - kHeaderBytes);
}

// The headed block an aligned block lies in; null when the address is not an aligned block.
void* AlignedBlockStart(const void* address) {
  uint32_t distance = LoadWord(address, -4);
  if (!(distance & kAlignedDistanceFlag) || LoadWord(address, -8) != kAlignedSentinel) {
    return nullptr;
  }
  void* start = const_cast<char*>(static_cast<const char*>(address)) -
                (distance & ~kAlignedDistanceFlag);
  return HasHeader(start) ? start : nullptr;
}

// The page that holds the address, or null (needs no lock).
void* FindPage(const void* address) {
  uintptr_t tagged = pool_pages::Find(address);
  return tagged ? pool_pages::PageOf(tagged) : nullptr;
}

// First pool request after MemoryManager_Init (under the lock).
[[gnu::noinline]] bool InitialisePools() {
  for (const SizeClass& sizeClass : s_sizeClasses) sizeClass.bucket->Reset();
  for (Batches& batches : s_batches) batches = {};
  s_poolsInitialised = true;
  return true;
}

// The free list of the class is empty: a new page, or null with the bytes that could not be had
// (under the lock). The page is a headed block; it is taken without the out-of-memory report,
// which the caller makes once the lock is left.
[[gnu::noinline]] void* AddPageAndPop(uint32_t classIndex, uint64_t* failedSize) {
  const SizeClass& sizeClass = s_sizeClasses[classIndex];
  uint64_t pageBlockBytes = uint64_t(sizeClass.pageBytes) + 16 + sizeClass.elementSize;
  void* page = AllocHeaded(pageBlockBytes, false);
  if (!page) {
    *failedSize = pageBlockBytes;
    return nullptr;
  }
  if (!pool_pages::Enter(page, pageBlockBytes, classIndex)) {
    FreeHeaded(page);
    *failedSize = sizeof(pool_pages::Leaf);
    return nullptr;
  }
  sizeClass.bucket->FormatPage(page, sizeClass.elementSize, sizeClass.pageBytes);
  return sizeClass.bucket->PopFree();
}

// A thread's free elements per size class. `count` is written only by its thread and read by
// the memory figures under the lock. A cache joins the registry on its thread's first locked
// pool operation; `retired` is set once the thread's end has given the cache back.
struct ThreadCache {
  void* head[kSizeClassCount];
  std::atomic<int32_t> count[kSizeClassCount];
  ThreadCache* next;
  bool registered;
  bool retired;
};
constinit thread_local ThreadCache t_cache{};
constinit ThreadCache* s_caches = nullptr;  // the registry (under the lock)

// Elements moved per refill; a cache holds at most twice as many. Few of the 16 KB blocks.
constexpr int32_t kCacheBatch[kSizeClassCount] = {32, 32, 32, 32, 32, 32, 16, 2};

void Cache_Add(ThreadCache& cache, uint32_t c, int32_t delta) {
  cache.count[c].store(cache.count[c].load(std::memory_order_relaxed) + delta,
                       std::memory_order_relaxed);
}

// Gives every cached element back to its bucket and leaves the registry (under the lock).
void Cache_Release(ThreadCache& cache) {
  for (uint32_t c = 0; c < kSizeClassCount; ++c) {
    while (void* element = cache.head[c]) {
      cache.head[c] = *static_cast<void**>(element);
      s_sizeClasses[c].bucket->PushFree(element);
    }
    cache.count[c].store(0, std::memory_order_relaxed);
  }
  for (ThreadCache** link = &s_caches; *link; link = &(*link)->next) {
    if (*link == &cache) {
      *link = cache.next;
      break;
    }
  }
  cache.registered = false;
}

// Gives the thread's cache back when the thread ends; armed by the cache's registration.
struct CacheReleaser {
  bool armed = false;
  ~CacheReleaser() {
    if (!armed) return;
    MutexLock lock(MemoryManager_Mutex());
    Cache_Release(t_cache);
    t_cache.retired = true;
  }
};
thread_local CacheReleaser t_releaser;

// Under the lock: lets the thread's cache take part, once, unless its thread is ending.
bool Cache_Join(ThreadCache& cache) {
  if (cache.registered) return true;
  if (cache.retired) return false;
  cache.next = s_caches;
  s_caches = &cache;
  cache.registered = true;
  t_releaser.armed = true;
  return true;
}

bool Batch_Holds(uint32_t c) { return s_sizeClasses[c].elementSize >= 2 * sizeof(void*); }
void*& Batch_Next(void* first) { return static_cast<void**>(first)[1]; }

void Batch_Push(uint32_t c, void* first) {
  Batch_Next(first) = s_batches[c].top;
  s_batches[c].top = first;
  ++s_batches[c].count;
}

// Takes the top batch into the (empty) cache of class c; false when there is none.
bool Cache_TakeBatch(ThreadCache& cache, uint32_t c) {
  void* first = s_batches[c].top;
  if (!first) return false;
  s_batches[c].top = Batch_Next(first);
  --s_batches[c].count;
  cache.head[c] = first;
  Cache_Add(cache, c, kCacheBatch[c]);
  return true;
}

// Under the lock: fills the (empty) cache of class c, from a batch when there is one, else from
// the bucket's free list keeping its order, so the elements come out as the bucket would have
// handed them out.
void Cache_Refill(ThreadCache& cache, uint32_t c) {
  if (Cache_TakeBatch(cache, c)) return;
  CBucketBase* bucket = s_sizeClasses[c].bucket;
  void** tail = &cache.head[c];
  int32_t taken = 0;
  while (taken < kCacheBatch[c]) {
    void* element = bucket->PopFree();
    if (!element) break;
    *tail = element;
    tail = static_cast<void**>(element);
    ++taken;
  }
  *tail = nullptr;
  Cache_Add(cache, c, taken);
}

// The cache of class c is over its bound: keeps the most recent batch, gives the older elements
// back to the bucket.
[[gnu::noinline]] void Cache_Drain(ThreadCache& cache, uint32_t c) {
  void* keptLast = cache.head[c];
  for (int32_t i = 1; i < kCacheBatch[c]; ++i) keptLast = *static_cast<void**>(keptLast);
  void* older = *static_cast<void**>(keptLast);
  *static_cast<void**>(keptLast) = nullptr;
  int32_t olderCount = cache.count[c].load(std::memory_order_relaxed) - kCacheBatch[c];
  Cache_Add(cache, c, -olderCount);
  // The older elements were in the cache a moment ago: cutting whole batches off them is cheap.
  void* batchFirst = nullptr;
  if (Batch_Holds(c) && olderCount >= kCacheBatch[c]) {
    batchFirst = older;
    void* batchLast = older;
    for (int32_t i = 1; i < kCacheBatch[c]; ++i) batchLast = *static_cast<void**>(batchLast);
    older = *static_cast<void**>(batchLast);
    *static_cast<void**>(batchLast) = nullptr;
  }
  MutexLock lock(MemoryManager_Mutex());
  if (batchFirst) Batch_Push(c, batchFirst);
  CBucketBase* bucket = s_sizeClasses[c].bucket;
  while (older) {
    void* next = *static_cast<void**>(older);
    bucket->PushFree(older);
    older = next;
  }
}

enum class PoolOutcome { kNotPooled, kElement, kFailed };

// Offers the request to the pools (takes the lock).
// The thread's cache was empty: one element for the caller, and the cache refilled behind it.
[[gnu::noinline]] PoolOutcome AllocFromPool(uint32_t classIndex, void** element,
                                            uint64_t* failedSize) {
  MutexLock lock(MemoryManager_Mutex());
  if (!s_poolsEnabled) return PoolOutcome::kNotPooled;
  if (!s_poolsInitialised && !InitialisePools()) [[unlikely]] return PoolOutcome::kNotPooled;
  ThreadCache& cache = t_cache;
  bool joined = Cache_Join(cache);
  if (joined && Cache_TakeBatch(cache, classIndex)) {
    *element = cache.head[classIndex];
    cache.head[classIndex] = *static_cast<void**>(*element);
    Cache_Add(cache, classIndex, -1);
    return PoolOutcome::kElement;
  }
  CBucketBase* bucket = s_sizeClasses[classIndex].bucket;
  *element = bucket->PopFree();
  if (!*element) [[unlikely]] *element = AddPageAndPop(classIndex, failedSize);
  if (!*element) return PoolOutcome::kFailed;
  if (joined) Cache_Refill(cache, classIndex);
  return PoolOutcome::kElement;
}

// The allocation without its report: the block and the bytes it may hold, or null with the
// size that could not be had.
inline void* AllocUnreported(uint64_t size, bool clear, uint64_t* usable, uint64_t* failedSize) {
  *failedSize = size;
  if (IsPoolSize(size)) {
    uint32_t classIndex = SizeClassIndex(size);
    uint32_t elementSize = s_sizeClasses[classIndex].elementSize;
    ThreadCache& cache = t_cache;
    void* element = cache.head[classIndex];
    if (element) [[likely]] {
      void* next = *static_cast<void**>(element);
      cache.head[classIndex] = next;
      // Freed elements lie anywhere: the next one's link loads now, not at the next request, and
      // so does the rest of it (up to 128 bytes) when the elements are cleared as they go out.
      __builtin_prefetch(next, 1);
      if (clear && elementSize > 64) __builtin_prefetch(static_cast<char*>(next) + 64, 1);
      Cache_Add(cache, classIndex, -1);
      if (clear) std::memset(element, 0, elementSize);
      *usable = elementSize;
      return element;
    }
    switch (AllocFromPool(classIndex, &element, failedSize)) {
      case PoolOutcome::kElement:
        if (clear) std::memset(element, 0, elementSize);
        *usable = elementSize;
        return element;
      case PoolOutcome::kFailed:
        return nullptr;
      case PoolOutcome::kNotPooled:
        break;
    }
  }
  *usable = size;
  return AllocHeaded(size, clear);
}

inline void* AllocReported(uint64_t size, bool clear, bool mayRaise, uint64_t* usable) {
  if (size == 0) return nullptr;
  uint64_t failedSize;
  void* block = AllocUnreported(size, clear, usable, &failedSize);
  if (!block) [[unlikely]] MemoryManager_ReportOutOfMemory(failedSize, mayRaise);
  return block;
}

// The bytes a block of ours holds: a pool element's element size, a headed block's size, an
// aligned block's bytes up to the end of its headed block. False for any other address.
bool FindBlockSize(const void* block, uint64_t* size) {
  if (uintptr_t page = pool_pages::Find(block)) {
    *size = s_sizeClasses[pool_pages::ClassOf(page)].elementSize;
    return true;
  }
  if (HasHeader(block)) {
    *size = HeadedSize(block);
    return true;
  }
  if (void* start = AlignedBlockStart(block)) {
    *size = HeadedSize(start) - uint64_t(static_cast<const char*>(block) -
                                         static_cast<const char*>(start));
    return true;
  }
  return false;
}

[[noreturn, gnu::cold]] void StopOnForeignRealloc() {
  if (g_DebugConsole) g_DebugConsole->Output("Why are we reallocing a block that we didn't alloc?!\n");
  host::Abort(nullptr);
}

}  // namespace

void* MemoryManager_AllocEx(uint64_t size, bool clear, bool mayRaise) {
  uint64_t usable;
  return AllocReported(size, clear, mayRaise, &usable);
}

void* MemoryManager_Alloc(uint64_t size, const char*, int, bool clear) {
  uint64_t usable;
  return AllocReported(size, clear, true, &usable);
}

void* MemoryManager_AllocAlignedEx(uint64_t size, uint64_t alignment, bool clear, bool mayRaise) {
  if (size == 0 || !std::has_single_bit(alignment) || alignment > kAlignedDistanceFlag / 2) {
    return nullptr;
  }
  // Always a headed block: a pool element would take the aligned address back as an element.
  uint64_t blockSize = size + alignment - 1;
  void* start = blockSize < size ? nullptr : AllocHeaded(blockSize, false);
  if (!start) {
    MemoryManager_ReportOutOfMemory(blockSize < size ? size : blockSize, mayRaise);
    return nullptr;
  }
  uintptr_t at = (uintptr_t(start) + alignment - 1) & ~uintptr_t(alignment - 1);
  void* result = reinterpret_cast<void*>(at);
  if (result != start) {
    // The distance is a multiple of 16, so all three words lie inside the block. The word 16
    // bytes in front is cleared so stale bytes there cannot pass for a header.
    StoreWord(result, -16, 0);
    StoreWord(result, -8, kAlignedSentinel);
    StoreWord(result, -4, uint32_t(at - uintptr_t(start)) | kAlignedDistanceFlag);
  }
  if (clear) std::memset(result, 0, size);
  return result;
}

void* MemoryManager_AllocAligned(uint64_t size, uint64_t alignment, const char*, int, bool clear) {
  return MemoryManager_AllocAlignedEx(size, alignment, clear, true);
}

void MemoryManager_Free(void* block) {
  if (!block) return;
  if (uintptr_t page = pool_pages::Find(block)) {
    uint32_t c = pool_pages::ClassOf(page);
    ThreadCache& cache = t_cache;
    if (cache.registered) [[likely]] {
      *static_cast<void**>(block) = cache.head[c];
      cache.head[c] = block;
      Cache_Add(cache, c, 1);
      if (cache.count[c].load(std::memory_order_relaxed) > 2 * kCacheBatch[c]) [[unlikely]] {
        Cache_Drain(cache, c);
      }
      return;
    }
    // Every page in the directory belongs to a size class, whose buckets take any element back.
    MutexLock lock(MemoryManager_Mutex());
    s_sizeClasses[c].bucket->PushFree(block);
    Cache_Join(cache);
    return;
  }
  if (HasHeader(block)) {
    FreeHeaded(block);
  } else if (void* start = AlignedBlockStart(block)) {
    FreeHeaded(start);
  } else {
    std::free(block);  // memory the C heap handed out directly
  }
}

void* MemoryManager_Realloc(void* block, uint64_t size, const char* file, int line) {
  if (!block) return MemoryManager_Alloc(size, file, line, true);
  uint64_t oldSize;
  if (!FindBlockSize(block, &oldSize)) StopOnForeignRealloc();
  if (size == oldSize) return block;
  if (size == 0) {
    MemoryManager_Free(block);
    return nullptr;
  }
  uint64_t usable;
  void* fresh = AllocReported(size, false, true, &usable);
  if (!fresh) return nullptr;
  uint64_t kept = std::min(oldSize, size);
  std::memcpy(fresh, block, kept);
  std::memset(static_cast<char*>(fresh) + kept, 0, usable - kept);
  MemoryManager_Free(block);
  return fresh;
}

void* MemoryManager_Grow(void* block, uint64_t size) {
  if (!block) return MemoryManager_Alloc(size, __FILE__, __LINE__, false);
  uint64_t oldSize;
  if (!FindBlockSize(block, &oldSize)) StopOnForeignRealloc();
  if (size <= oldSize) return block;
  if (!IsPoolSize(size) && HasHeader(block) && size <= UINT64_MAX - kHeaderBytes) {
    // A headed block stays one C-heap allocation with its header in front, which the C heap
    // may extend where it lies (or remap) instead of copying.
    void* raw = std::realloc(static_cast<char*>(block) - kHeaderBytes, size + kHeaderBytes);
    if (!raw) [[unlikely]] {
      MemoryManager_ReportOutOfMemory(size, true);
      return nullptr;
    }
    void* grown = static_cast<char*>(raw) + kHeaderBytes;
    StoreWord(grown, -24, uint32_t(size));
    StoreWord(grown, -12, uint32_t(size >> 32));
    CountHeadedBytes(int64_t(size - oldSize));
    return grown;
  }
  uint64_t usable;
  void* fresh = AllocReported(size, false, true, &usable);
  if (!fresh) return nullptr;
  std::memcpy(fresh, block, oldSize);
  MemoryManager_Free(block);
  return fresh;
}

bool MemoryManager_IsValidBlock(const void* address) {
  if (!address) return false;
  if (FindPage(address)) return false;
  return HasHeader(address) || AlignedBlockStart(address);
}

void MemoryManager_Init() {
  host::KeepFreedBlocksInHeap();  // the headed blocks (tables, pool pages) are reused
  MutexLock lock(MemoryManager_Mutex());
  s_poolsEnabled = true;
}

uint64_t MemoryManager_SizeClassFreeBytes() {
  uint64_t bytes = 0;
  for (uint32_t c = 0; c < kSizeClassCount; ++c) {
    int64_t count = s_sizeClasses[c].bucket->FreeCount() + int64_t(s_batches[c].count) * kCacheBatch[c];
    for (const ThreadCache* cache = s_caches; cache; cache = cache->next) {
      count += cache->count[c].load(std::memory_order_relaxed);
    }
    bytes += uint64_t(count) * s_sizeClasses[c].elementSize;
  }
  return bytes;
}

int64_t MemoryManager_PeakHeadedBytes() {
  return s_peakHeadedBytes.load(std::memory_order_relaxed);
}

#endif  // !KV_MEMORY_PASSTHROUGH
