// The collector on shapes that compare with other scripting runtimes' collectors:
// - a full collection of 100k and 1M live objects (small structs of two numbers and a link,
//   held in one array per 1000, the array held by a generation-4 root like the global object);
// - the pause of one frame's step (GC_Collect (-1), its default 100 us budget) while a frame
//   makes 1000 short-lived structs, over the same live sets, with freeing on the main thread and
//   on the "GC Thread" (frames paced at 60 per second); counters give the longest pause and the
//   frames a collection took;
// - the allocation rate of small structs (two members each) that die young, collections
//   included, as items per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Platform/Timing.h"
#include "bench/BenchIterations.h"

namespace {

constexpr int32_t kPerArray = 1000;
constexpr int32_t kGarbagePerFrame = 1000;

struct Ids {
  int32_t x = Variable_GetSlotForName("x");
  int32_t y = Variable_GetSlotForName("y");
  int32_t next = Variable_GetSlotForName("next");
};
const Ids& MemberIds() {
  static Ids ids;
  return ids;
}

KVObjectBase* SmallStruct(double x, KVObjectBase* next) {
  const Ids& ids = MemberIds();
  KVObjectBase* object = Struct_Create();
  RValue_AssignReal(object->SlotRef(ids.x), x);
  RValue_AssignReal(object->SlotRef(ids.y), -x);
  if (next != nullptr) {
    RValue value;
    value.flags = 0;
    RValue_FromObject(&value, next);
    GCContextScope context(object);
    RValue_Assign(object->SlotRef(ids.next), &value);
  }
  return object;
}

// A root in generation 4's remembered set holding `live` small structs.
class LiveSet {
 public:
  explicit LiveSet(int32_t live) {
    GC_InitGenerations();
    root_ = Struct_Create();
    GC_RememberInGeneration(GC_LOAD_GENERATION, root_);
    GC_SetAllocationGeneration(0);
    char name[32];
    for (int32_t made = 0, n = 0; made < live; ++n) {
      RefDynamicArrayOfRValue* array = Array_CreateEmpty();
      GCContextScope context(array);
      array->Reserve(kPerArray);
      KVObjectBase* previous = nullptr;
      for (int32_t i = 0; i < kPerArray && made < live; ++i, ++made) {
        previous = SmallStruct(made, previous);
        array->Grow(i + 1);
        RValue value;
        value.flags = 0;
        RValue_FromObject(&value, previous);
        RValue_CopyConstruct(array->ElementAt(i), &value);
      }
      RValue held;
      held.flags = 0;
      held.kind = KIND_ARRAY;
      held.arr = array;
      snprintf(name, sizeof name, "array%d", n);
      root_->SetMemberValue(name, &held, 7);
      array->DecRef();
    }
    GC_Collect(3);
  }
  ~LiveSet() {
    GC_ForgetObject(root_);
    GC_SetThreaded(true);
    GC_CollectAll();
    GC_StopThread();
    GC_Reset();
  }

 private:
  KVObjectBase* root_ = nullptr;
};

void BM_FullCollection(benchmark::State& state) {
  GC_SetThreaded(false);
  LiveSet live(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) GC_Collect(3);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FullCollection)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// With freeing on the thread the frames are paced at 60 per second (the wait is not timed), as a
// game's are: the thread frees a batch while the main thread waits for its next frame.
void FramePause(benchmark::State& state, bool threaded) {
  GC_SetThreaded(threaded);
  if (threaded) {
    GC_StartThread();
  }
  GC_SetTargetFrameTime(100);
  LiveSet live(static_cast<int32_t>(state.range(0)));
  GCStats stats;
  GC_GetStats(&stats);
  const int32_t firstFrame = stats.gcFrame;
  int64_t longest = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int32_t i = 0; i < kGarbagePerFrame; ++i) SmallStruct(i, nullptr);
    state.ResumeTiming();
    int64_t start = Timing_Time();
    GC_Collect(-1);
    longest = std::max(longest, Timing_Time() - start);
    ++frames;
    if (threaded) {
      state.PauseTiming();
      Timing_Sleep(16667 - (Timing_Time() - start), false);
      state.ResumeTiming();
    }
  }
  GC_GetStats(&stats);
  const int32_t completed = stats.gcFrame - firstFrame;
  state.counters["longest_us"] = static_cast<double>(longest);
  state.counters["frames_per_collection"] =
      completed > 0 ? static_cast<double>(frames) / completed : 0.0;
}

void BM_FramePauseMainThreadFree(benchmark::State& state) { FramePause(state, false); }
BENCHMARK(BM_FramePauseMainThreadFree)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_FramePauseThreadFree(benchmark::State& state) { FramePause(state, true); }
BENCHMARK(BM_FramePauseThreadFree)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(kv_bench::Iterations(300))
    ->Unit(benchmark::kMicrosecond);

void BM_SmallStructAllocation(benchmark::State& state) {
  GC_SetThreaded(false);
  LiveSet live(10000);
  int64_t made = 0;
  for (auto _ : state) {
    for (int32_t i = 0; i < kGarbagePerFrame; ++i) benchmark::DoNotOptimize(SmallStruct(i, nullptr));
    GC_Collect(-1);
    made += kGarbagePerFrame;
  }
  state.SetItemsProcessed(made);
}
BENCHMARK(BM_SmallStructAllocation)->Unit(benchmark::kMicrosecond);

}  // namespace
