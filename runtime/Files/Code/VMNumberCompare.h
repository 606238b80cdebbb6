// The typed comparison of two numbers with the compare epsilon, by the comparison's kind (the
// word's mode: 1 <, 2 <=, 3 ==, 4 !=, 5 >=, 6 >; anything else is false).
#pragma once
#include <cmath>
#include <cstdint>

inline bool VM_CompareByDifference(int32_t kind, double d, double e) {
  // The usual tests of a loop or a recursion ahead of the jump table the others compile to.
  if (kind == 1) return d < -e;
  if (kind == 6) return d > e;
  switch (kind) {
    case 2: return d <= e;
    case 3: return -e <= d && d <= e;
    case 4: return d < -e || d > e;
    case 5: return d >= -e;
    default: return false;
  }
}

// Two reals' difference as the comparison reads it: infinities of one sign are equal, and two
// NaNs differ as if the left were greater.
inline double VM_RealDifference(double a, double b, double e) {
  const double d = a - b;
  if (std::isnan(d) && std::isinf(a) && std::isinf(b)) return 0;
  if (std::isnan(a) && std::isnan(b)) return 2 * e;
  return d;
}
