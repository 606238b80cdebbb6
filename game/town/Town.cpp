/*
 * Tests the kind first, so array_length is called on arrays only.
 */
#include "game/town/Town.h"

KV_FUNCTION(array_length);

namespace town {

int32_t LengthOf(ksl::Context& ksl, const ksl::Value& array) {
  return array.Kind() == KIND_ARRAY ? ksl.Call(f_array_length, array).Int() : 0;
}

}  // namespace town
