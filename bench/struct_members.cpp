// Struct member get and set by slot id, the path compiled code takes for `s.x = i` and
// `sum += s.x`: 1M sets on one struct, 1M gets, the same spread over 16 members, and 1M reads of
// a member the struct finds on its prototype.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableNameSeam.h"

namespace {

constexpr int32_t kCount = 1000000;

// Equal numbers give equal names and so the same slot. The buffer fits "member", up to nine digits
// and the terminator; snprintf would cut a longer name short.
int32_t MemberId(int32_t i) {
  char name[16];
  snprintf(name, sizeof name, "member%d", i);
  return Variable_GetSlotForName(name);
}

void BM_StructMemberSet1M(benchmark::State& state) {
  KVObjectBase* object = Struct_Create();
  int32_t id = MemberId(0);
  for (auto _ : state) {
    // The slot id is resolved before timing, but SlotRef runs on every pass, so the cost covers
    // finding the cell as well as storing into it.
    for (int32_t i = 0; i < kCount; ++i) RValue_AssignReal(object->SlotRef(id), i);
    benchmark::DoNotOptimize(object->SlotRef(id)->real);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_StructMemberSet1M)->Unit(benchmark::kMillisecond);

void BM_StructMemberGet1M(benchmark::State& state) {
  KVObjectBase* object = Struct_Create();
  int32_t id = MemberId(0);
  // Stored before timing so that the loop reads an existing real; each iteration's sum comes to
  // 1000000.
  RValue_AssignReal(object->SlotRef(id), 1.0);
  for (auto _ : state) {
    double sum = 0;
    for (int32_t i = 0; i < kCount; ++i) sum += RValue_AsReal(object->SlotRef(id));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_StructMemberGet1M)->Unit(benchmark::kMillisecond);

void BM_StructSixteenMembersSetGet1M(benchmark::State& state) {
  KVObjectBase* object = Struct_Create();
  int32_t ids[16];
  // Gives all sixteen members a value up front, so the early reads below find a real.
  for (int32_t i = 0; i < 16; ++i) {
    ids[i] = MemberId(i);
    RValue_AssignReal(object->SlotRef(ids[i]), 0.0);
  }
  for (auto _ : state) {
    double sum = 0;
    for (int32_t i = 0; i < kCount; ++i) {
      RValue* cell = object->SlotRef(ids[i & 15]);
      RValue_AssignReal(cell, i);
      // Reads a different member from the one just written. At i = 10 it reads ids[1], last set
      // nine passes earlier at i = 1; passes 0 to 8 read what was there before this iteration.
      sum += RValue_AsReal(object->SlotRef(ids[(i + 7) & 15]));
    }
    benchmark::DoNotOptimize(sum);
  }
  // Doubled because each pass does one set and one get.
  state.SetItemsProcessed(state.iterations() * kCount * 2);
}
BENCHMARK(BM_StructSixteenMembersSetGet1M)->Unit(benchmark::kMillisecond);

void BM_StructMemberGetFromPrototype1M(benchmark::State& state) {
  KVObjectBase* prototype = Struct_Create();
  KVObjectBase* object = Struct_Create();
  object->prototype = prototype;
  int32_t id = MemberId(0);
  // The value is stored on the prototype alone, so ResolveMember on object has to go through the
  // prototype link to reach it.
  RValue_AssignReal(prototype->SlotRef(id), 1.0);
  for (auto _ : state) {
    double sum = 0;
    for (int32_t i = 0; i < kCount; ++i) sum += RValue_AsReal(object->ResolveMember(id));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_StructMemberGetFromPrototype1M)->Unit(benchmark::kMillisecond);

}  // namespace
