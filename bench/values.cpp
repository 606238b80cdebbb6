// Value operations in plain loops of a fixed shape (one million operations per iteration), to be
// set beside another scripting runtime doing the same work.
#include <benchmark/benchmark.h>

#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueOperators.h"

namespace {

constexpr int kOperations = 1000000;

RValue MakeNumber(double n) {
  RValue value{};
  RValue_FromReal(&value, n);
  return value;
}

RValue MakeString(const char* text) {
  RValue value{};
  RValue_InitString(&value, text);
  return value;
}

// x = y for numbers, 1M times.
void BM_NumberAssign(benchmark::State& state) {
  RValue target = MakeNumber(0);
  RValue source = MakeNumber(1.5);
  for (auto _ : state) {
    for (int i = 0; i < kOperations; ++i) {
      source.real = i;
      RValue_Assign(&target, &source);
      benchmark::DoNotOptimize(target);
    }
  }
  state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_NumberAssign);

// x = s for a shared string (count up, old count down under the string lock), 1M times.
void BM_StringAssign(benchmark::State& state) {
  RValue a = MakeString("alpha");
  RValue b = MakeString("beta");
  RValue target = MakeNumber(0);
  for (auto _ : state) {
    for (int i = 0; i < kOperations; ++i) {
      RValue_Assign(&target, (i & 1) ? &a : &b);
      benchmark::DoNotOptimize(target);
    }
  }
  RValue_FreeIfRef(&target);
  RValue_FreeIfRef(&a);
  RValue_FreeIfRef(&b);
  state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_StringAssign);

// A local copy made and released, 1M times (the value of a temporary in compiled code).
void BM_CopyRelease(benchmark::State& state) {
  RValue source = MakeString("shared");
  for (auto _ : state) {
    for (int i = 0; i < kOperations; ++i) {
      RValue copy;
      RValue_CopyConstruct(&copy, &source);
      benchmark::DoNotOptimize(copy);
      RValue_Destruct(&copy);
    }
  }
  RValue_FreeIfRef(&source);
  state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_CopyRelease);

// x < y on numbers, 1M times.
void BM_NumberCompare(benchmark::State& state) {
  RValue left = MakeNumber(0);
  RValue right = MakeNumber(500000);
  for (auto _ : state) {
    int less = 0;
    for (int i = 0; i < kOperations; ++i) {
      left.real = i;
      less += RValue_Less(&left, &right);
    }
    benchmark::DoNotOptimize(less);
  }
  state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_NumberCompare);

// s == t on two distinct equal strings, 1M times.
void BM_StringCompare(benchmark::State& state) {
  RValue left = MakeString("the quick brown fox");
  RValue right = MakeString("the quick brown fox");
  for (auto _ : state) {
    int equal = 0;
    for (int i = 0; i < kOperations; ++i) equal += RValue_Equal(&left, &right);
    benchmark::DoNotOptimize(equal);
  }
  RValue_FreeIfRef(&left);
  RValue_FreeIfRef(&right);
  state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_StringCompare);

// a[i % 1000] = i on a 1,000-element array, 1M times.
void BM_ArrayWrite(benchmark::State& state) {
  RValue array = MakeNumber(0);
  RValue_AssignReal(Array_WriteElement(&array, 999), 0);  // makes the array, 1,000 long
  RValue number = MakeNumber(0);
  for (auto _ : state) {
    for (int i = 0; i < kOperations; ++i) {
      number.real = i;
      RValue_Assign(Array_WriteElement(&array, i % 1000), &number);
    }
    benchmark::DoNotOptimize(array.arr->elements);
  }
  state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_ArrayWrite);

// sum += a[i % 1000] on a 1,000-element array, 1M times.
void BM_ArrayRead(benchmark::State& state) {
  RValue array = MakeNumber(0);
  for (int i = 0; i < 1000; ++i) RValue_AssignReal(Array_WriteElement(&array, i), i);
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kOperations; ++i) sum += RValue_AsReal(Array_ReadElement(&array, i % 1000));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_ArrayRead);

// a[length] = i, 1M pushes onto a new array (growth to exactly the needed length).
void BM_ArrayPush(benchmark::State& state) {
  RValue number = MakeNumber(0);
  for (auto _ : state) {
    RValue array = MakeNumber(0);
    RValue_AssignReal(Array_WriteElement(&array, 0), 0);
    for (int i = 1; i < kOperations; ++i) {
      number.real = i;
      RValue_Assign(Array_WriteElement(&array, array.arr->Length()), &number);
    }
    benchmark::DoNotOptimize(array.arr->elements);
    array.arr->ReleaseElements();  // arrays belong to the collector: keep the bench's memory flat
    RValue_FreeIfRef(&array);
  }
  state.SetItemsProcessed(state.iterations() * kOperations);
}
BENCHMARK(BM_ArrayPush);

}  // namespace
