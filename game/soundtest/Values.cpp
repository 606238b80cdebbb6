// Small readers of arrays and of obj_gp's input actions that the sound test's phases share.
#include "game/soundtest/SoundTest.h"

// Lets the phases read arrays and input without checking bounds or kinds themselves: a missing
// element turns into undefined, then into 0 or false.
KV_FUNCTION(array_create);
KV_FUNCTION(array_length);
KV_DECLARE_SCRIPT(input);
KV_DECLARE_SCRIPT(input_pressed);

namespace soundtest {

ksl::Value At(const ksl::Value& array, int32_t i) {
  // A null pointer from the runtime marks an index outside the array, and is turned into undefined
  // before anything reads through it.
  RValue* element = Array_TryElement(const_cast<RValue*>(array.Raw()), i);
  return element != nullptr ? ksl::Value(element) : ksl::Value();
}

double NumberAt(const ksl::Value& array, int32_t i) {
  const ksl::Value v = At(array, i);
  return v.IsUndefined() ? 0 : v.Real();
}

bool TruthAt(const ksl::Value& array, int32_t i) {
  const ksl::Value v = At(array, i);
  return !v.IsUndefined() && v.Truth();
}

int32_t Length(ksl::Context& ksl, const ksl::Value& array) {
  // Anything but an array counts as empty, so loops bounded by this length do not run on an unset
  // field.
  return array.Kind() == KIND_ARRAY ? ksl.Call(f_array_length, array).Int() : 0;
}

ksl::Value Filled(ksl::Context& ksl, int32_t n, const ksl::Value& value) {
  return ksl.Call(f_array_create, n, value);
}

bool Held(ksl::Context& ksl, int32_t action) { return ksl.Call(ksl_Script_input, action).Truth(); }
bool Pressed(ksl::Context& ksl, int32_t action) { return ksl.Call(ksl_Script_input_pressed, action).Truth(); }

}  // namespace soundtest
