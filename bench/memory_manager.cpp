// Small-block allocation and release through the memory manager against the C heap's
// malloc/free: one block at a time, a batch of blocks, and a mixed-size pattern with a ring of
// live blocks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "runtime/Platform/MemoryManager.h"

namespace {

const bool g_poolsEnabled = (MemoryManager_Init(), true);

struct MemoryManagerHeap {
  static void* Alloc(size_t size) { return MemoryManager_Alloc(size, __FILE__, __LINE__, false); }
  static void Free(void* block) { MemoryManager_Free(block); }
};

struct CHeap {
  static void* Alloc(size_t size) { return std::malloc(size); }
  static void Free(void* block) { std::free(block); }
};

template <typename Heap>
void BM_AllocFree(benchmark::State& state) {
  size_t size = size_t(state.range(0));
  for (auto _ : state) {
    void* block = Heap::Alloc(size);
    benchmark::DoNotOptimize(block);
    Heap::Free(block);
  }
}

// A batch of blocks is taken and then released, so each round walks the free list.
template <typename Heap>
void BM_AllocBatchThenFree(benchmark::State& state) {
  size_t size = size_t(state.range(0));
  constexpr int kBatch = 1000;
  std::vector<void*> blocks(kBatch);
  for (auto _ : state) {
    for (void*& block : blocks) block = Heap::Alloc(size);
    benchmark::DoNotOptimize(blocks.data());
    for (void* block : blocks) Heap::Free(block);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

// Sizes drawn like a runtime's: mostly small, some medium, a few large and page-sized.
std::vector<size_t> MixedSizes() {
  std::vector<size_t> sizes(4096);
  uint32_t seed = 12345;
  for (size_t& size : sizes) {
    seed = seed * 1664525u + 1013904223u;
    uint32_t pick = seed >> 24;
    if (pick < 160) size = 8 + (seed >> 8) % 57;           // 8..64
    else if (pick < 230) size = 65 + (seed >> 8) % 448;    // 65..512
    else if (pick < 250) size = 513 + (seed >> 8) % 4096;  // headed
    else size = 16384;
  }
  return sizes;
}

template <typename Heap>
void BM_MixedSizes(benchmark::State& state) {
  static const std::vector<size_t> sizes = MixedSizes();
  constexpr size_t kLive = 256;
  std::vector<void*> ring(kLive, nullptr);
  size_t next = 0;
  for (auto _ : state) {
    size_t slot = next % kLive;
    Heap::Free(ring[slot]);
    ring[slot] = Heap::Alloc(sizes[next % sizes.size()]);
    benchmark::DoNotOptimize(ring[slot]);
    ++next;
  }
  for (void* block : ring) Heap::Free(block);
}

BENCHMARK(BM_AllocFree<MemoryManagerHeap>)->Arg(8)->Arg(64)->Arg(256)->Arg(512)->Arg(16384);
BENCHMARK(BM_AllocFree<CHeap>)->Arg(8)->Arg(64)->Arg(256)->Arg(512)->Arg(16384);
BENCHMARK(BM_AllocBatchThenFree<MemoryManagerHeap>)->Arg(16)->Arg(128)->Arg(512);
BENCHMARK(BM_AllocBatchThenFree<CHeap>)->Arg(16)->Arg(128)->Arg(512);
BENCHMARK(BM_MixedSizes<MemoryManagerHeap>);
BENCHMARK(BM_MixedSizes<CHeap>);
BENCHMARK(BM_AllocFree<MemoryManagerHeap>)->Arg(64)->Threads(2);
BENCHMARK(BM_AllocFree<CHeap>)->Arg(64)->Threads(2);

}  // namespace
