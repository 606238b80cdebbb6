// Small value makers the set-up scripts share.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "runtime/Files/Code/KSL.h"

namespace setup {

// A 64-bit integer value, as the scripts' integer literals of that kind.
inline ksl::Value Int64(int64_t number) {
  ksl::Value value;
  RValue_FromInt64(value.Raw(), number);
  return value;
}

// A new array of the values, in order; `arrayCreate` names the array_create built-in of the
// calling file. The array is the caller's alone, so its elements are stored in place.
inline ksl::Value NewArray(ksl::Context& ksl, const ksl::Name& arrayCreate, std::initializer_list<ksl::Value> values) {
  ksl::Value array = ksl.Call(arrayCreate, int32_t(values.size()), 0);
  int32_t i = 0;
  for (const ksl::Value& v : values) Array_SetValue(array.Raw(), v.Raw(), ksl.self.Object(), i++);
  return array;
}

}  // namespace setup
