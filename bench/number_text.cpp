// Number-to-text conversion on the string-conversion path: shortest digits for typical values.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "runtime/Files/Code/NumberText.h"

namespace {

// The fixed seed gives the same values on each run, spread over the whole range of exponents and
// both signs.
std::vector<double> RandomBitPatterns() {
  std::mt19937_64 rng(1);
  std::vector<double> values;
  while (values.size() < 4096) {
    uint64_t bits = rng();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    // Infinities and NaNs are dropped and drawn again, so the count still reaches the 4096 that
    // the mask in Run needs.
    if (!Number_IsNotFinite(&x)) values.push_back(x);
  }
  return values;
}

std::vector<double> SmallIntegers() {
  std::vector<double> values;
  // 37 shares no factor with 10000, so the 4096 values are all different and out of order: i = 271
  // gives 10027 % 10000 = 27.
  for (int i = 0; i < 4096; ++i) values.push_back(i * 37 % 10000);
  return values;
}

std::vector<double> ShortDecimals() {
  std::mt19937 rng(2);
  std::vector<double> values;
  // At most two decimals, from 0 to 999.99: a draw of 12345 becomes 123.45.
  for (int i = 0; i < 4096; ++i) values.push_back(static_cast<int>(rng() % 100000) / 100.0);
  return values;
}

void Run(benchmark::State& state, const std::vector<double>& values, int ndigits) {
  char buffer[256];
  size_t i = 0;
  for (auto _ : state) {
    char* end = Number_FormatShortest(buffer, &values[i], ndigits, sizeof buffer);
    benchmark::DoNotOptimize(end);
    // The mask wraps 4095 + 1 back to 0, which works only while the size is a power of two.
    i = (i + 1) & (values.size() - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_FormatShortest_RandomBits(benchmark::State& state) {
  static const std::vector<double> values = RandomBitPatterns();
  Run(state, values, 0);
}
void BM_FormatShortest_SmallIntegers(benchmark::State& state) {
  static const std::vector<double> values = SmallIntegers();
  Run(state, values, 0);
}
void BM_FormatShortest_ShortDecimals(benchmark::State& state) {
  static const std::vector<double> values = ShortDecimals();
  Run(state, values, 0);
}
void BM_FormatShortest_SixDigits(benchmark::State& state) {
  static const std::vector<double> values = RandomBitPatterns();
  // The values match the RandomBits case, so only ndigits differs.
  Run(state, values, 6);
}

}  // namespace

BENCHMARK(BM_FormatShortest_RandomBits);
BENCHMARK(BM_FormatShortest_SmallIntegers);
BENCHMARK(BM_FormatShortest_ShortDecimals);
BENCHMARK(BM_FormatShortest_SixDigits);
