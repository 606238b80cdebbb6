// Rounding a table size up to a power of two.
#pragma once
#include <cstdint>

// The least power of two >= n (1 for n <= 1), capped at 2^30 so it stays an int32_t.
inline int32_t RoundUpToPowerOfTwo(int32_t n) {
  int32_t power = 1;
  while (power < n && power < (1 << 30)) power <<= 1;
  return power;
}
