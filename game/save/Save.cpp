/*
 * Gives the save code an array length that tolerates other values, and a dialogue test that holds
 * once one dialogue instance has a time above 0.
 */
#include "game/save/Save.h"

KV_FUNCTION(array_length);
KV_FUNCTION(instance_exists);
KV_VARIABLE(time);

namespace save {

int32_t LengthOf(ksl::Context& ksl, const ksl::Value& array) {
  return array.Kind() == KIND_ARRAY ? ksl.Call(f_array_length, array).Int() : 0;
}

bool DialogueOpen(ksl::Context& ksl) {
  if (!ksl.Call(f_instance_exists, kObjDialog).Truth()) return false;
  bool open = false;
  ksl.With(kObjDialog, [&] { open = open || ksl.self[v_time].Get() > ksl::Value(0); });
  return open;
}

}  // namespace save
