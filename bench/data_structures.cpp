// Data structures as scripts use them, in plain loops (to set beside another scripting
// runtime's table doing the same work): map set and get of 100k string keys, list add and find.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

constexpr int kKeys = 100000;

// The keys as string values, made once.
const std::vector<RValue>& Keys() {
  static std::vector<RValue> keys = [] {
    std::vector<RValue> made(kKeys);
    for (int i = 0; i < kKeys; ++i) {
      made[i].flags = 0;
      RValue_InitString(&made[i], ("key" + std::to_string(i)).c_str());
    }
    return made;
  }();
  return keys;
}

RValue Number(double n) {
  RValue value;
  value.flags = 0;
  RValue_FromReal(&value, n);
  return value;
}

void MapSetThenGet(benchmark::State& state, int32_t buckets) {
  const std::vector<RValue>& keys = Keys();
  for (auto _ : state) {
    int32_t id = DS_MapCreateIndex(buckets);
    CDS_Map* map = DS_FindMap(id);
    for (int i = 0; i < kKeys; ++i) {
      RValue value = Number(i);
      map->Set(&keys[i], &value, nullptr);
    }
    double total = 0;
    for (int i = 0; i < kKeys; ++i) total += map->Find(&keys[i])->value.real;
    benchmark::DoNotOptimize(total);
    DS_MapDestroyIndex(id);
  }
  state.SetItemsProcessed(state.iterations() * kKeys * 2);
}

void BM_MapSetGet100kDefaultBuckets(benchmark::State& state) { MapSetThenGet(state, 0); }
BENCHMARK(BM_MapSetGet100kDefaultBuckets)->Unit(benchmark::kMillisecond);

void BM_MapSetGet100kSizedBuckets(benchmark::State& state) { MapSetThenGet(state, 131072); }
BENCHMARK(BM_MapSetGet100kSizedBuckets)->Unit(benchmark::kMillisecond);

void BM_ListAdd100k(benchmark::State& state) {
  for (auto _ : state) {
    int32_t id = DS_ListCreateIndex();
    CDS_List* list = DS_FindList(id);
    for (int i = 0; i < kKeys; ++i) {
      RValue value = Number(i);
      list->Add(&value);
    }
    benchmark::DoNotOptimize(list->count);
    DS_ListDestroyIndex(id);
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_ListAdd100k)->Unit(benchmark::kMillisecond);

// Finds spread over a list of 1,000 numbers (a linear search each, as scripts do it).
void BM_ListFindIndex1k(benchmark::State& state) {
  int32_t id = DS_ListCreateIndex();
  CDS_List* list = DS_FindList(id);
  for (int i = 0; i < 1000; ++i) {
    RValue value = Number(i);
    list->Add(&value);
  }
  int i = 0;
  for (auto _ : state) {
    RValue target = Number(i++ % 1000);
    benchmark::DoNotOptimize(list->FindIndex(&target));
  }
  DS_ListDestroyIndex(id);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ListFindIndex1k);

}  // namespace
