// The iterations a case is measured with, or one in a smoke run: scripts/run-benchmarks sets
// KV_BENCH_SMOKE, and there a case only has to run, not to time steadily.
#pragma once
#include <cstdlib>

namespace kv_bench {

inline int Iterations(int measured) {
  static const bool smoke = std::getenv("KV_BENCH_SMOKE") != nullptr;
  return smoke ? 1 : measured;
}

}  // namespace kv_bench
