// json_parse of a 1 MB document beside json-c parsing the same text on its own; the same document
// through json-c's tree and its conversion to structs and arrays (the road json_parse leaves to
// json-c for texts outside plain JSON), so the cost of the conversion shows; json_decode of it
// into ds maps and lists beside json-c's tree converted into them; json_stringify of it beside
// json-c's writer. The parsed structs are left to the collector, which does not run here,
// so the runs are kept short.
#include "runtime/Files/Function/Json.h"

#include <benchmark/benchmark.h>
#include <json-c/json.h>

#include <string>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/MemoryManager.h"
#include "bench/BenchIterations.h"

namespace {

constexpr int kIterations = 30;

// About 1 MB: an object holding an array of records with numbers, strings and a small array.
const std::string& Document() {
  static const std::string text = [] {
    std::string made = "{ \"records\": [";
    for (int i = 0; made.size() < 1000000; ++i) {
      if (i > 0) made += ", ";
      made += "{ \"id\": " + std::to_string(i) + ", \"name\": \"record number " +
              std::to_string(i) + "\", \"value\": " + std::to_string(i * 1.25) +
              ", \"tags\": [ \"alpha\", \"beta\", " + std::to_string(i % 7) + " ], \"on\": true }";
    }
    return made + "] }";
  }();
  return text;
}

// What json_parse runs: the values read straight from the text.
void JsonParseToValues(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    RValue value;
    if (!Json_ParseValue(text.c_str(), &value)) {
      state.SkipWithError("the document did not parse");
      return;
    }
    benchmark::DoNotOptimize(value.obj);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void JsonCTreeToValues(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    json_object* json = Json_Parse(text.c_str());
    RValue value;
    Json_ToValue(json, &value);
    Json_Release(json);
    benchmark::DoNotOptimize(value.obj);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// What json_decode runs: the document's maps and lists read straight from the text, beside the
// json-c tree's conversion into the same maps and lists (json_decode's road for texts outside
// plain JSON). The maps are destroyed outside the timing.
void JsonDecodeToMaps(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    const int32_t id = Json_DecodeText(text.c_str());
    state.PauseTiming();
    if (id < 0) {
      state.SkipWithError("the document did not decode");
      return;
    }
    DS_MapDestroyIndex(id);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void JsonCTreeToMaps(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    json_object* json = Json_Parse(text.c_str());
    const int32_t id = Json_ToNewMap(json);
    Json_Release(json);
    state.PauseTiming();
    DS_MapDestroyIndex(id);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void JsonCParseOnly(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    json_object* json = json_tokener_parse(text.c_str());
    benchmark::DoNotOptimize(json);
    json_object_put(json);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// json_stringify of the document's values beside json-c writing its own tree of the same document
// in the spaced form json_stringify's text follows.
void JsonStringifyValues(benchmark::State& state) {
  RValue value;
  if (!Json_ParseValue(Document().c_str(), &value)) {
    state.SkipWithError("the document did not parse");
    return;
  }
  int64_t bytes = 0;
  for (auto _ : state) {
    int32_t length = 0;
    char* text = Json_WriteValueText(&value, &length);
    benchmark::DoNotOptimize(text);
    bytes += length;
    KV_FREE(text);
  }
  state.SetBytesProcessed(bytes);
}

void JsonCStringify(benchmark::State& state) {
  json_object* json = json_tokener_parse(Document().c_str());
  int64_t bytes = 0;
  for (auto _ : state) {
    size_t length = 0;
    const char* text = json_object_to_json_string_length(json, JSON_C_TO_STRING_SPACED, &length);
    benchmark::DoNotOptimize(text);
    bytes += int64_t(length);  // written afresh each round into the object's kept buffer
  }
  json_object_put(json);
  state.SetBytesProcessed(bytes);
}

BENCHMARK(JsonParseToValues)->Iterations(kv_bench::Iterations(kIterations))->Unit(benchmark::kMillisecond);
BENCHMARK(JsonCTreeToValues)->Iterations(kv_bench::Iterations(kIterations))->Unit(benchmark::kMillisecond);
BENCHMARK(JsonDecodeToMaps)->Iterations(kv_bench::Iterations(kIterations))->Unit(benchmark::kMillisecond);
BENCHMARK(JsonCTreeToMaps)->Iterations(kv_bench::Iterations(kIterations))->Unit(benchmark::kMillisecond);
BENCHMARK(JsonCParseOnly)->Iterations(kv_bench::Iterations(kIterations))->Unit(benchmark::kMillisecond);
BENCHMARK(JsonStringifyValues)->Iterations(kv_bench::Iterations(kIterations))->Unit(benchmark::kMillisecond);
BENCHMARK(JsonCStringify)->Iterations(kv_bench::Iterations(kIterations))->Unit(benchmark::kMillisecond);

}  // namespace
