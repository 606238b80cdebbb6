// The string built-ins on their hot paths, handlers called directly: building a text piece by
// piece as scripts do (`s = string_concat(s, string(i))`), reading a text character by
// character, and replacing every occurrence in a long text.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionMath.h"

namespace {

using namespace math_builtins;

// Releases whatever the last call left in result and resets it to undefined before the handler
// runs, so one cell can serve every iteration without piling up strings. Because of that early
// release, result must not be one of the args. The call scope stays open until the handler
// returns.
void CallInto(RValue* result, BuiltinFunctionHandler handler, const char* name, int32_t argc, RValue* args) {
  BuiltinCallScope call(name, argc);
  RValue_FreeIfRef(result);
  RValue_InitUndefined(result);
  handler(result, nullptr, nullptr, argc, args);
}

// Gives a cell a definite kind from the start, because the first CallInto on it runs
// RValue_FreeIfRef before anything has been stored there.
RValue NewValue() {
  RValue value;
  value.flags = 0;
  RValue_InitUndefined(&value);
  return value;
}

void BM_StringConcatLoop(benchmark::State& state) {
  const auto pieces = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    RValue text = NewValue();
    RValue_InitString(&text, "");
    RValue piece = NewValue();
    RValue joined = NewValue();
    for (int32_t i = 0; i < pieces; ++i) {
      RValue number;
      number.flags = 0;
      RValue_FromInt(&number, i);
      CallInto(&piece, F_String, "string", 1, &number);
      // Rebuilt on each pass because the array holds copies of the two cells: a pair made before
      // the loop would keep the first, empty text.
      RValue args[2] = {text, piece};
      CallInto(&joined, F_StringConcat, "string_concat", 2, args);
      // The next pass's CallInto releases joined before its handler runs, so text has to take the
      // value here.
      RValue_Assign(&text, &joined);
    }
    benchmark::DoNotOptimize(text.str->text);
    RValue_FreeIfRef(&text);
    RValue_FreeIfRef(&piece);
    RValue_FreeIfRef(&joined);
  }
  // Counts appended pieces, so the rate is per conversion plus concatenation: Arg(1000) adds 1000
  // items per iteration.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * pieces);
}
BENCHMARK(BM_StringConcatLoop)->Arg(100)->Arg(1000);

void BM_StringOfNumber(benchmark::State& state) {
  RValue number;
  number.flags = 0;
  RValue_FromReal(&number, 12345.678);
  RValue result = NewValue();
  for (auto _ : state) {
    // From the second iteration on, the timed work includes releasing the string made by the
    // previous one.
    CallInto(&result, F_String, "string", 1, &number);
    benchmark::DoNotOptimize(result.str);
  }
  RValue_FreeIfRef(&result);
}
BENCHMARK(BM_StringOfNumber);

// string_char_at at every position of a 16-character text: ASCII characters (each result one
// shared string) or two-byte ones (each result a new string).
void BM_StringCharAtWalk(benchmark::State& state) {
  constexpr int32_t kCharacters = 16;
  std::string source;
  // Both cases have 16 characters, but the source is 16 bytes long for range 0 and 32 for range 1,
  // as the second literal is one character encoded in two UTF-8 bytes.
  for (int32_t i = 0; i < kCharacters; ++i) source += state.range(0) == 0 ? "a" : "\xC3\xA9";
  RValue args[2] = {NewValue(), NewValue()};
  RValue_InitString(&args[0], source.c_str());
  RValue result = NewValue();
  for (auto _ : state) {
    // Positions count from 1, so the walk runs from 1 to 16 inclusive.
    for (int32_t i = 1; i <= kCharacters; ++i) {
      RValue_FromInt(&args[1], i);
      CallInto(&result, F_StringCharAt, "string_char_at", 2, args);
      benchmark::DoNotOptimize(result.str);
    }
  }
  // args[1] holds just an integer, which leaves the source text and the last result to release.
  RValue_FreeIfRef(&args[0]);
  RValue_FreeIfRef(&result);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCharacters);
}
BENCHMARK(BM_StringCharAtWalk)->ArgName("two_byte")->Arg(0)->Arg(1);

void BM_StringReplaceAll(benchmark::State& state) {
  std::string source;
  // Whole 48-byte sentences are added until the size is reached, so the text can overshoot: 4096
  // gives 86 copies, 4128 bytes and 86 matches.
  while (source.size() < static_cast<size_t>(state.range(0))) {
    source += "The quick brown fox \xC3\xA9 jumps over the lazy dog. ";
  }
  RValue args[3] = {NewValue(), NewValue(), NewValue()};
  RValue_InitString(&args[0], source.c_str());
  RValue_InitString(&args[1], "fox");
  RValue_InitString(&args[2], "cat");
  RValue result = NewValue();
  for (auto _ : state) {
    CallInto(&result, F_StringReplaceAll, "string_replace_all", 3, args);
    benchmark::DoNotOptimize(result.str);
  }
  for (RValue& arg : args) RValue_FreeIfRef(&arg);
  RValue_FreeIfRef(&result);
  // Uses the real source size rather than the requested one, so the overshoot is counted.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_StringReplaceAll)->Arg(4096)->Arg(1 << 20);

}  // namespace
