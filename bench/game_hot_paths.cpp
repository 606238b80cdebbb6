// The operations game code leans on most, written the way compiled game code writes them (the
// thin layer of KSL.h, built-ins called by the ids of their name records) with the memory
// manager's pools on as in a game. Rows with a baseline of their own in this process (glibc's
// malloc/free, json-c) are followed by a ratio line after the run:
//
//   struct member set `s.b = i` and get `x = x + s.b` through ksl::Member
//   script call `x = f(x)`, array_push, variable_struct_set by prebuilt string keys
//   the first write of 100k never-seen member names
//   ds_map of 100k string keys, set then get
//   json_stringify and json_parse of a 1 MB document beside json-c writing and parsing it
//   memory manager alloc+free of 8 .. 512 bytes beside malloc/free
#include <benchmark/benchmark.h>
#include <json-c/json.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/KSL.h"
#include "bench/BenchBuiltIns.h"
#include "runtime/Platform/MemoryManager.h"
#include "bench/BenchIterations.h"

namespace {

KV_FUNCTION(array_push);
KV_FUNCTION(variable_struct_set);
KV_FUNCTION(ds_map_create);
KV_FUNCTION(ds_map_destroy);
KV_FUNCTION(ds_map_set);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(json_stringify);
KV_FUNCTION(json_parse);

// function next(v) { return v + 1; }
KV_SCRIPT(bench_next) { return args[0] + 1; }

constexpr int32_t kLoop = 1000000;
constexpr int32_t kKeys = 100000;

// Time per operation as a column of its own (n = nanoseconds) beside the time per round.
void PerOperation(benchmark::State& state, int64_t operationsPerRound) {
  state.counters["per_op"] = benchmark::Counter(static_cast<double>(operationsPerRound),
                                                benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}

// Pools on, the collector's generations numbered (collections free on this thread), the
// built-ins registered and the name records above bound, as at a game's start.
struct Game {
  Game() {
    MemoryManager_Init();
    GC_InitGenerations();
    GC_SetAllocationGeneration(0);
    GC_SetThreaded(false);
    InitKSLFunctions();
    for (ksl::Name* name : {&f_array_push, &f_variable_struct_set, &f_ds_map_create, &f_ds_map_destroy,
                            &f_ds_map_set, &f_ds_map_find_value, &f_json_stringify, &f_json_parse}) {
      BenchBindBuiltIn(*name);
    }
  }
};
void StartGame() { static Game game; }

// What the previous round made and dropped is collected outside the timed part, as a game's
// frames collect it, so each round runs on reused memory (the steady state) instead of on pages
// touched for the first time.
void CollectUntimed(benchmark::State& state) {
  state.PauseTiming();
  GC_Collect(3);
  state.ResumeTiming();
}

// 100k string values "key<i>", made once.
const std::vector<ksl::Value>& Keys() {
  static std::vector<ksl::Value> keys = [] {
    std::vector<ksl::Value> made;
    made.reserve(kKeys);
    for (int32_t i = 0; i < kKeys; ++i) made.emplace_back(("key" + std::to_string(i)).c_str());
    return made;
  }();
  return keys;
}

void MemberSet(benchmark::State& state) {
  StartGame();
  ksl::Value s = ksl::NewStruct();
  ksl::Member b(s.Object(), Variable_GetSlotForName("b"));
  b = 0;
  for (auto _ : state) {
    for (int32_t i = 0; i < kLoop; ++i) b = i;
    benchmark::ClobberMemory();
  }
  PerOperation(state, kLoop);
}
BENCHMARK(MemberSet)->Unit(benchmark::kMillisecond);

void MemberGet(benchmark::State& state) {
  StartGame();
  ksl::Value s = ksl::NewStruct();
  ksl::Member b(s.Object(), Variable_GetSlotForName("b"));
  b = 1;
  for (auto _ : state) {
    ksl::Value x = 0;
    for (int32_t i = 0; i < kLoop; ++i) x = x + b;
    benchmark::DoNotOptimize(x.Real());
  }
  PerOperation(state, kLoop);
}
BENCHMARK(MemberGet)->Unit(benchmark::kMillisecond);

void ScriptCall(benchmark::State& state) {
  StartGame();
  ksl::Context ksl(nullptr, nullptr);
  for (auto _ : state) {
    ksl::Value x = 0;
    for (int32_t i = 0; i < kLoop; ++i) x = ksl.Call(ksl_Script_bench_next, x);
    benchmark::DoNotOptimize(x.Real());
  }
  PerOperation(state, kLoop);
}
BENCHMARK(ScriptCall)->Unit(benchmark::kMillisecond);

// 100k pushes onto a fresh array.
void ArrayPush(benchmark::State& state) {
  StartGame();
  ksl::Context ksl(nullptr, nullptr);
  for (auto _ : state) {
    CollectUntimed(state);
    ksl::Value array;
    array.Raw()->arr = Array_CreateEmpty();
    array.Raw()->kind = KIND_ARRAY;
    for (int32_t i = 0; i < kKeys; ++i) ksl.Call(f_array_push, array, i);
    benchmark::DoNotOptimize(array.Raw()->arr);
  }
  PerOperation(state, kKeys);
}
BENCHMARK(ArrayPush)->Unit(benchmark::kMillisecond);

// s[$ key] = i for 100k prebuilt keys whose names the tables know, into a fresh struct.
void StructSetByStringKey(benchmark::State& state) {
  StartGame();
  const std::vector<ksl::Value>& keys = Keys();
  for (const ksl::Value& key : keys) Variable_GetSlotForName(key.Text());
  ksl::Context ksl(nullptr, nullptr);
  for (auto _ : state) {
    CollectUntimed(state);
    ksl::Value s = ksl::NewStruct();
    for (int32_t i = 0; i < kKeys; ++i) ksl.Call(f_variable_struct_set, s, keys[i], i);
    benchmark::DoNotOptimize(s.Object());
  }
  PerOperation(state, kKeys);
}
BENCHMARK(StructSetByStringKey)->Unit(benchmark::kMillisecond);

// 100k names no table has seen yet (new ones every round), each written once.
void FirstWriteOfNewNames(benchmark::State& state) {
  StartGame();
  static int32_t round = 0;
  ksl::Context ksl(nullptr, nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<ksl::Value> names;
    names.reserve(kKeys);
    for (int32_t i = 0; i < kKeys; ++i) {
      names.emplace_back(("fresh" + std::to_string(round) + "_" + std::to_string(i)).c_str());
    }
    ++round;
    GC_Collect(3);
    ksl::Value s = ksl::NewStruct();
    state.ResumeTiming();
    for (int32_t i = 0; i < kKeys; ++i) ksl.Call(f_variable_struct_set, s, names[i], i);
    benchmark::DoNotOptimize(s.Object());
  }
  PerOperation(state, kKeys);
}
BENCHMARK(FirstWriteOfNewNames)->Unit(benchmark::kMillisecond)->Iterations(1);

// ds_map_set of 100k string keys, then ds_map_find_value of each; per key (one set, one get).
void DsMapSetThenGet(benchmark::State& state) {
  StartGame();
  const std::vector<ksl::Value>& keys = Keys();
  ksl::Context ksl(nullptr, nullptr);
  for (auto _ : state) {
    ksl::Value map = ksl.Call(f_ds_map_create);
    for (int32_t i = 0; i < kKeys; ++i) ksl.Call(f_ds_map_set, map, keys[i], i);
    double total = 0;
    for (int32_t i = 0; i < kKeys; ++i) total += ksl.Call(f_ds_map_find_value, map, keys[i]).Real();
    benchmark::DoNotOptimize(total);
    ksl.Call(f_ds_map_destroy, map);
  }
  PerOperation(state, kKeys);
}
BENCHMARK(DsMapSetThenGet)->Unit(benchmark::kMillisecond);

// About 1 MB of JSON: an object holding an array of records with numbers, strings and a small
// array.
const std::string& Document() {
  static const std::string text = [] {
    std::string made = "{ \"records\": [";
    for (int i = 0; made.size() < 1000000; ++i) {
      if (i > 0) made += ", ";
      made += "{ \"id\": " + std::to_string(i) + ", \"name\": \"record number " + std::to_string(i) +
              "\", \"value\": " + std::to_string(i * 1.25) + ", \"tags\": [ \"alpha\", \"beta\", " +
              std::to_string(i % 7) + " ], \"on\": true }";
    }
    return made + "] }";
  }();
  return text;
}

void JsonStringify(benchmark::State& state) {
  StartGame();
  ksl::Context ksl(nullptr, nullptr);
  ksl::Value document = ksl.Call(f_json_parse, Document().c_str());
  for (auto _ : state) benchmark::DoNotOptimize(ksl.Call(f_json_stringify, document).Text());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Document().size()));
}
BENCHMARK(JsonStringify)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void JsonCWrite(benchmark::State& state) {
  json_object* json = json_tokener_parse(Document().c_str());
  for (auto _ : state) {
    // A fresh object each round, so json-c writes the whole text rather than answering its cache.
    state.PauseTiming();
    json_object* copy = nullptr;
    json_object_deep_copy(json, &copy, nullptr);
    state.ResumeTiming();
    benchmark::DoNotOptimize(json_object_to_json_string_ext(copy, JSON_C_TO_STRING_PLAIN));
    state.PauseTiming();
    json_object_put(copy);
    state.ResumeTiming();
  }
  json_object_put(json);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Document().size()));
}
BENCHMARK(JsonCWrite)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The structs each round parses are collected before the next (json-c frees its tree too).
void JsonParse(benchmark::State& state) {
  StartGame();
  ksl::Context ksl(nullptr, nullptr);
  ksl::Value text(Document().c_str());
  for (auto _ : state) {
    CollectUntimed(state);
    benchmark::DoNotOptimize(ksl.Call(f_json_parse, text).Object());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Document().size()));
}
BENCHMARK(JsonParse)->Unit(benchmark::kMillisecond)->Iterations(kv_bench::Iterations(30));

void JsonCParse(benchmark::State& state) {
  for (auto _ : state) {
    json_object* json = json_tokener_parse(Document().c_str());
    benchmark::DoNotOptimize(json);
    json_object_put(json);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Document().size()));
}
BENCHMARK(JsonCParse)->Unit(benchmark::kMillisecond)->Iterations(kv_bench::Iterations(30));

void MemoryManagerAllocFree(benchmark::State& state) {
  StartGame();
  size_t size = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    void* block = MemoryManager_Alloc(size, __FILE__, __LINE__, false);
    benchmark::DoNotOptimize(block);
    MemoryManager_Free(block);
  }
}
BENCHMARK(MemoryManagerAllocFree)->Arg(8)->Arg(64)->Arg(256)->Arg(512);

void GlibcAllocFree(benchmark::State& state) {
  size_t size = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    void* block = std::malloc(size);
    benchmark::DoNotOptimize(block);
    std::free(block);
  }
}
BENCHMARK(GlibcAllocFree)->Arg(8)->Arg(64)->Arg(256)->Arg(512);

// Records each run's CPU time per iteration (steadier than wall time on a shared machine) so the
// ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations > 0) times[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

void PrintRatio(const RatioReporter& reporter, const std::string& measured, const std::string& baseline) {
  auto a = reporter.times.find(measured);
  auto b = reporter.times.find(baseline);
  if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) return;
  std::printf("ratio %-32s / %-24s = %.2fx\n", measured.c_str(), baseline.c_str(), a->second / b->second);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatio(reporter, "JsonStringify/min_time:0.500", "JsonCWrite/min_time:0.500");
  PrintRatio(reporter, "JsonParse/iterations:30", "JsonCParse/iterations:30");
  for (const char* size : {"8", "64", "256", "512"}) {
    PrintRatio(reporter, std::string("MemoryManagerAllocFree/") + size, std::string("GlibcAllocFree/") + size);
  }
  benchmark::Shutdown();
  return 0;
}
