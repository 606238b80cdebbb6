// HashMap find and insert in plain loops: 1M inserts into a fresh map, 1M finds of present keys,
// and 1M inserts and removals of pointer keys (the object container's pattern), each beside
// std::unordered_map doing the same work.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/Platform/HashMap.h"

namespace {

constexpr int32_t kCount = 1000000;

// Keys spread like variable ids handed out over a run: from 100000 in a sparse pattern.
int32_t KeyAt(int32_t i) { return 100000 + i * 7; }

void BM_HashMapInsert1M(benchmark::State& state) {
  for (auto _ : state) {
    HashMap<int64_t> map;
    map.Init(8);
    for (int32_t i = 0; i < kCount; ++i) map.Insert(KeyAt(i), i);
    benchmark::DoNotOptimize(map.Count());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_HashMapInsert1M)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapInsert1M(benchmark::State& state) {
  for (auto _ : state) {
    std::unordered_map<int32_t, int64_t> map;
    for (int32_t i = 0; i < kCount; ++i) map[KeyAt(i)] = i;
    benchmark::DoNotOptimize(map.size());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_UnorderedMapInsert1M)->Unit(benchmark::kMillisecond);

void BM_HashMapFind1M(benchmark::State& state) {
  HashMap<int64_t> map;
  map.Init(8);
  for (int32_t i = 0; i < kCount; ++i) map.Insert(KeyAt(i), i);
  for (auto _ : state) {
    int64_t sum = 0;
    for (int32_t i = 0; i < kCount; ++i) sum += map.Find(KeyAt(i))->value;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_HashMapFind1M)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapFind1M(benchmark::State& state) {
  std::unordered_map<int32_t, int64_t> map;
  for (int32_t i = 0; i < kCount; ++i) map[KeyAt(i)] = i;
  for (auto _ : state) {
    int64_t sum = 0;
    for (int32_t i = 0; i < kCount; ++i) sum += map.find(KeyAt(i))->second;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_UnorderedMapFind1M)->Unit(benchmark::kMillisecond);

// A small member map (the common case: a struct with a dozen members), 1M finds.
void BM_HashMapFindSmall1M(benchmark::State& state) {
  HashMap<int64_t> map;
  map.Init(8);
  for (int32_t i = 0; i < 12; ++i) map.Insert(KeyAt(i), i);
  for (auto _ : state) {
    int64_t sum = 0;
    for (int32_t i = 0; i < kCount; ++i) sum += map.Find(KeyAt(i % 12))->value;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_HashMapFindSmall1M)->Unit(benchmark::kMillisecond);

// Stand-ins for script objects, which are well over 64 bytes apart in memory.
struct FakeObject {
  char bytes[160];
};

void BM_HashMapPointerInsertRemove1M(benchmark::State& state) {
  std::vector<FakeObject> objects(kCount);
  for (auto _ : state) {
    HashMap<const void*, HashMapCollectorKey> map;
    map.Init(8);
    for (int32_t i = 0; i < kCount; ++i) map.Insert(&objects[i], &objects[i]);
    for (int32_t i = 0; i < kCount; ++i) {
      map.Remove(&objects[i]);
      map.Shrink();
    }
    benchmark::DoNotOptimize(map.Count());
  }
  state.SetItemsProcessed(state.iterations() * kCount * 2);
}
BENCHMARK(BM_HashMapPointerInsertRemove1M)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapPointerInsertRemove1M(benchmark::State& state) {
  std::vector<FakeObject> objects(kCount);
  for (auto _ : state) {
    std::unordered_map<const void*, const void*> map;
    for (int32_t i = 0; i < kCount; ++i) map[&objects[i]] = &objects[i];
    for (int32_t i = 0; i < kCount; ++i) map.erase(&objects[i]);
    benchmark::DoNotOptimize(map.size());
  }
  state.SetItemsProcessed(state.iterations() * kCount * 2);
}
BENCHMARK(BM_UnorderedMapPointerInsertRemove1M)->Unit(benchmark::kMillisecond);

}  // namespace
