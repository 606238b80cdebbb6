// A script value read as one of a few whole numbers, by the scripts' tolerant equality.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace enemies {

// The whole number from..to that the value equals, or -1.
inline int32_t WholeIn(const ksl::Value& value, int32_t from, int32_t to) {
  if (!value.IsNumber()) return -1;
  for (int32_t i = from; i <= to; ++i) {
    if (value == ksl::Value(i)) return i;
  }
  return -1;
}

}  // namespace enemies
