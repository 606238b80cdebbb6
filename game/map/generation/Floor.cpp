/*
 * Builds the floor's arrays with array_create; a table starts as zeros and gets a separately
 * created row in each slot, so writing one cell changes one row.
 */
#include "game/map/generation/Floor.h"

KV_FUNCTION(array_create);

namespace floor_gen {

ksl::Value Filled(ksl::Context& ksl, int32_t count, const ksl::Value& value) {
  return ksl.Call(f_array_create, count, value);
}

ksl::Value Table(ksl::Context& ksl, int32_t rows, int32_t columns, const ksl::Value& value) {
  ksl::Value table = ksl.Call(f_array_create, rows, 0);
  for (int32_t i = 0; i < rows; ++i) {
    const ksl::Value row = Filled(ksl, columns, value);
    Array_SetValue(table.Raw(), row.Raw(), ksl.self.Object(), i);
  }
  return table;
}

}  // namespace floor_gen
