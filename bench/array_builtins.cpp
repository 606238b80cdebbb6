// The array built-ins on their hot paths, handlers called directly as the registry's call does:
// array_sort of 100,000 numbers (ascending and through a compiled comparator) and array_push in
// a loop.
#include <benchmark/benchmark.h>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionMath.h"

namespace {

constexpr int32_t kSortCount = 100000;
constexpr int32_t kPushCount = 100000;

RValue MakeArray() {
  RValue value{};
  value.arr = Array_CreateEmpty();
  value.kind = KIND_ARRAY;
  return value;
}

// Fills the array with kSortCount numbers in a fixed pseudo-random order.
void FillNumbers(RefDynamicArrayOfRValue* array) {
  array->Resize(kSortCount);
  uint32_t state = 12345;
  for (int32_t i = 0; i < kSortCount; ++i) {
    state = state * 1664525u + 1013904223u;
    RValue_FromReal(array->ElementAt(i), static_cast<double>(state >> 8));
  }
}

void CallHandler(BuiltinFunctionHandler handler, const char* name, int32_t argc, RValue* args) {
  RValue result{};
  RValue_InitUndefined(&result);
  BuiltinCallScope call(name, argc);
  handler(&result, nullptr, nullptr, argc, args);
  RValue_FreeIfRef(&result);
}

RValue* Ascending(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  RValue_AssignReal(result, args[0]->real < args[1]->real ? -1 : (args[0]->real > args[1]->real ? 1 : 0));
  return result;
}

// Sorts a freshly filled array (args[0], released after) per iteration with the order args[1];
// the fill is not timed.
void SortRepeatedly(benchmark::State& state, RValue* args) {
  for (auto _ : state) {
    state.PauseTiming();
    FillNumbers(args[0].arr);
    state.ResumeTiming();
    CallHandler(math_builtins::F_ArraySort, "array_sort", 2, args);
  }
  state.SetItemsProcessed(state.iterations() * kSortCount);
  RValue_FreeIfRef(&args[0]);
}

void BM_ArraySortNumbers(benchmark::State& state) {
  RValue args[2] = {MakeArray(), {}};
  RValue_FromBool(&args[1], 1);
  SortRepeatedly(state, args);
}
BENCHMARK(BM_ArraySortNumbers)->Unit(benchmark::kMillisecond);

void BM_ArraySortByComparator(benchmark::State& state) {
  if (!g_GCObjectContainer) GCObjectContainer_Create();
  RValue args[2] = {MakeArray(), {}};
  RValue_InitUndefined(&args[1]);
  KVC_MakeMethod(&args[1], Ascending, nullptr);
  SortRepeatedly(state, args);
}
BENCHMARK(BM_ArraySortByComparator)->Unit(benchmark::kMillisecond);

// array_push (a, i) kSortCount times onto an empty array.
void BM_ArrayPushLoop(benchmark::State& state) {
  RValue args[2] = {MakeArray(), {}};
  for (auto _ : state) {
    args[0].arr->Resize(0);
    for (int32_t i = 0; i < kPushCount; ++i) {
      RValue_FromReal(&args[1], i);
      CallHandler(math_builtins::F_ArrayPush, "array_push", 2, args);
    }
    benchmark::DoNotOptimize(args[0].arr->Length());
  }
  state.SetItemsProcessed(state.iterations() * kPushCount);
  RValue_FreeIfRef(&args[0]);
}
BENCHMARK(BM_ArrayPushLoop)->Unit(benchmark::kMillisecond);

}  // namespace
