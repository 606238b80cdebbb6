// Typed buffer writes and reads of u8, f32 and strings, each beside a plain memcpy of the same
// bytes (the physical limit). Run by hand: build/bench/bench_buffers
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "runtime/Files/Buffer/IBuffer.h"

namespace {

// Measures the throughput of moving 4096 values through a fixed-size buffer, one type and one
// direction per benchmark. Each typed benchmark builds its buffer before the timed loop, and each
// iteration rewinds it and runs over the same bytes again. The read benchmarks need their content
// in place first: a byte fill for the numbers, real writes for the strings. The byte totals match
// those given to the memcpy runs, so the rates compare directly.
constexpr int32_t kValues = 4096;
const char kText[] = "a short saved name";  // 18 characters and the terminator
// sizeof counts the terminator, so this is 19, and 4096 strings fill 4096 * 19 = 77824 bytes.
constexpr int32_t kTextBytes = sizeof kText;

void BM_WriteU8(benchmark::State& state) {
  Buffer_Standard buffer(kValues, buffer_fixed, 1);
  for (auto _ : state) {
    // The buffer holds exactly one pass of values, so each pass must start again at offset 0.
    buffer.Seek(0, 0);
    for (int32_t i = 0; i < kValues; ++i) buffer.Write(buffer_u8, Buffer_EncodeInteger(buffer_u8, i));
    benchmark::DoNotOptimize(buffer.Data());
  }
  state.SetBytesProcessed(state.iterations() * kValues);
}

void BM_ReadU8(benchmark::State& state) {
  Buffer_Standard buffer(kValues, buffer_fixed, 1);
  // With 7 in each byte, a pass sums to 7 * 4096 = 28672.
  std::memset(buffer.Data(), 7, kValues);
  BufferValue value;
  for (auto _ : state) {
    buffer.Seek(0, 0);
    int64_t sum = 0;
    for (int32_t i = 0; i < kValues; ++i) {
      buffer.Read(buffer_u8, &value);
      sum += value.integer;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * kValues);
}

void BM_WriteF32(benchmark::State& state) {
  Buffer_Standard buffer(kValues * 4, buffer_fixed, 4);
  for (auto _ : state) {
    buffer.Seek(0, 0);
    // Halves up to 2047.5 are exact in a 32-bit float, so no value is rounded.
    for (int32_t i = 0; i < kValues; ++i) buffer.Write(buffer_f32, Buffer_EncodeReal(buffer_f32, i * 0.5));
    benchmark::DoNotOptimize(buffer.Data());
  }
  state.SetBytesProcessed(state.iterations() * kValues * 4);
}

void BM_ReadF32(benchmark::State& state) {
  Buffer_Standard buffer(kValues * 4, buffer_fixed, 4);
  // Zero bytes are valid floats of 0.0, so the sum stays 0 while each value is still read.
  std::memset(buffer.Data(), 0, kValues * 4);
  BufferValue value;
  for (auto _ : state) {
    buffer.Seek(0, 0);
    double sum = 0;
    for (int32_t i = 0; i < kValues; ++i) {
      buffer.Read(buffer_f32, &value);
      sum += value.real;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * kValues * 4);
}

void BM_WriteString(benchmark::State& state) {
  Buffer_Standard buffer(kValues * kTextBytes, buffer_fixed, 1);
  for (auto _ : state) {
    buffer.Seek(0, 0);
    for (int32_t i = 0; i < kValues; ++i) buffer.Write(buffer_string, Buffer_EncodeText(buffer_string, kText));
    benchmark::DoNotOptimize(buffer.Data());
  }
  state.SetBytesProcessed(state.iterations() * kValues * kTextBytes);
}

void BM_ReadString(benchmark::State& state) {
  Buffer_Standard buffer(kValues * kTextBytes, buffer_fixed, 1);
  // Filled by the string write itself, so the reads find terminated text laid out as the buffer
  // stores it.
  for (int32_t i = 0; i < kValues; ++i) buffer.Write(buffer_string, Buffer_EncodeText(buffer_string, kText));
  BufferValue value;
  for (auto _ : state) {
    buffer.Seek(0, 0);
    int64_t total = 0;
    for (int32_t i = 0; i < kValues; ++i) {
      buffer.Read(buffer_string, &value);
      total += value.length;
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * kValues * kTextBytes);
}

// The same bytes copied in one go.
void BM_Memcpy(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> source(bytes, 1);
  std::vector<uint8_t> destination(bytes);
  for (auto _ : state) {
    std::memcpy(destination.data(), source.data(), bytes);
    benchmark::DoNotOptimize(destination.data());
    // Makes the compiler treat the copied bytes as observed; otherwise it could drop the repeated,
    // identical copy.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

}  // namespace

BENCHMARK(BM_WriteU8);
BENCHMARK(BM_ReadU8);
// The argument is the byte count of the u8 benchmarks, 4096; the later runs take 16384 and 77824.
BENCHMARK(BM_Memcpy)->Arg(kValues)->Name("BM_Memcpy/u8_bytes");
BENCHMARK(BM_WriteF32);
BENCHMARK(BM_ReadF32);
BENCHMARK(BM_Memcpy)->Arg(kValues * 4)->Name("BM_Memcpy/f32_bytes");
BENCHMARK(BM_WriteString);
BENCHMARK(BM_ReadString);
BENCHMARK(BM_Memcpy)->Arg(kValues * kTextBytes)->Name("BM_Memcpy/string_bytes");
