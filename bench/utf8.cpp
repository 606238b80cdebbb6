// UTF-8 counting and decoding over a long mixed text, as the string built-ins use them.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/Files/Code/UTF8.h"

namespace {

// Whole copies of the 80-byte unit are appended until the request is met, so no character is cut
// and the text can run longer: 64 gives 80 bytes, 4096 gives 52 units, 4160 bytes.
std::string MixedText(size_t bytes) {
  const std::string unit =
      "The quick brown fox \xC3\xA9\xC3\xA8 jumps \xE2\x82\xAC\xE2\x80\x94 over "
      "\xE3\x81\x93\xE3\x82\x93 the lazy dog \xF0\x9F\x98\x80 0123456789. ";
  std::string text;
  while (text.size() < bytes) text += unit;
  return text;
}

void BM_UTF8_Length(benchmark::State& state) {
  std::string text = MixedText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(UTF8_Length(text.c_str()));
  // Throughput uses the text's real size, because MixedText overshoots the argument.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_UTF8_Length)->Arg(64)->Arg(4096)->Arg(1 << 20);

void BM_UTF8_DecodeWalk(benchmark::State& state) {
  std::string text = MixedText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    // The decoder moves p forward, so each pass starts again from the beginning; the walk ends
    // when a decoded value is 0, at the terminator.
    const char* p = text.c_str();
    uint32_t sum = 0;
    while (uint32_t codePoint = UTF8_DecodeChar(&p)) sum += codePoint;
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_UTF8_DecodeWalk)->Arg(4096)->Arg(1 << 20);

void BM_UTF8_CompareNoCase(benchmark::State& state) {
  std::string a = MixedText(4096);
  std::string b = a;
  // Just the ASCII letters change. The bytes of multi-byte characters fall outside a to z, so both
  // strings keep the same length and differ in case alone.
  for (char& c : b) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (auto _ : state) benchmark::DoNotOptimize(UTF8_CompareNoCase(a.c_str(), b.c_str()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(a.size()));
}
BENCHMARK(BM_UTF8_CompareNoCase);

}  // namespace
