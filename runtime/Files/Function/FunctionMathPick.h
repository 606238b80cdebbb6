// The one selection rule behind min and max, their registered handlers and their direct forms:
// the result is a copy of the first value, replaced by each later value whose number is strictly
// better than the best so far, so the first of equal values wins and a NaN never wins (nor is a
// NaN first value ever replaced). The result keeps the winning value's own kind.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValue.h"

struct MathGreater {
  bool operator()(double candidate, double best) const { return candidate > best; }
};
struct MathLess {
  bool operator()(double candidate, double best) const { return candidate < best; }
};

// `valueAt(i, &number)` answers value i and its number (read with KVGR); the result is
// released and set to the number 0 first.
template <typename Better, typename ValueAt>
inline void Math_PickValue(RValue* result, int32_t count, ValueAt valueAt, Better better) {
  RValue_AssignReal(result, 0.0);
  if (count <= 0) return;
  double best = 0.0;
  RValue_AssignPlain(result, valueAt(0, &best));
  for (int32_t i = 1; i < count; ++i) {
    double number = 0.0;
    const RValue* candidate = valueAt(i, &number);
    if (better(number, best)) {
      best = number;
      RValue_Assign(result, candidate);
    }
  }
}
