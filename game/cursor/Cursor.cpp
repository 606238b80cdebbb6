/*
 * Wraps the engine's instance, array and camera calls for the cursor code. The target tests build
 * on each other: IsButton asks IsObject, which asks ObjectOf, which reads a field only once Live
 * has accepted the target. The array reads check the kind first in the same way, so a value that
 * is no array gives undefined or length 0.
 */
#include "game/cursor/Cursor.h"

KV_VARIABLE(object_index);
KV_VARIABLE(type);
KV_VARIABLE(camera);
KV_FUNCTION(array_length);
KV_FUNCTION(array_push);
KV_FUNCTION(instance_exists);
KV_FUNCTION(instance_number);
KV_FUNCTION(instance_find);
KV_FUNCTION(array_create);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_DECLARE_SCRIPT(trace);

namespace cursor {

bool Live(ksl::Context& ksl, const Value& target) {
  const uint32_t kind = target.Kind();
  // These kinds cannot name an instance, so they are refused before the number test and the engine
  // call.
  if (kind == KIND_UNDEFINED || kind == KIND_UNSET || kind == KIND_ARRAY || kind == KIND_STRING) return false;
  if (target == Value(-1)) return false;
  return ksl.Call(f_instance_exists, target).Truth();
}

int32_t ObjectOf(ksl::Context& ksl, const Value& target) {
  return Live(ksl, target) ? Of(target)[v_object_index].Get().Int() : -1;
}

// A dead target gives -1 here, which matches no object as long as `object` is not itself -1.
bool IsObject(ksl::Context& ksl, const Value& target, int32_t object) { return ObjectOf(ksl, target) == object; }

bool IsOneOf(const Value& value, std::initializer_list<int32_t> numbers) {
  for (int32_t n : numbers) {
    if (value == Value(n)) return true;
  }
  return false;
}

bool IsButton(ksl::Context& ksl, const Value& target, std::initializer_list<int32_t> types) {
  // The type is read only after the object matched, so a dead target's fields are never touched.
  return IsObject(ksl, target, kObjBtn) && IsOneOf(Of(target)[v_type].Get(), types);
}

Value At(const Value& array, int32_t i) {
  if (array.Kind() != KIND_ARRAY) return Value();
  const RValue* element = Array_TryElement(const_cast<RValue*>(array.Raw()), i);
  return element != nullptr ? Value(element) : Value();
}

std::vector<Value> InstancesOf(ksl::Context& ksl, int32_t object) {
  std::vector<Value> found;
  // The count is asked again on each pass, so the bound follows the engine's current number.
  for (int32_t i = 0; i < ksl.Call(f_instance_number, object).Int(); ++i) {
    found.push_back(ksl.Call(f_instance_find, object, i));
  }
  return found;
}

Value NewArray(ksl::Context& ksl, const std::vector<Value>& values) {
  Value array = ksl.Call(f_array_create, 0);
  for (const Value& v : values) ksl.Call(f_array_push, array, v);
  return array;
}

int32_t LengthOf(ksl::Context& ksl, const Value& array) {
  return array.Kind() == KIND_ARRAY ? ksl.Call(f_array_length, array).Int() : 0;
}

Value NewRectangle(ksl::Context& ksl, double left, double right, double top, double bottom) {
  Value rect = ksl.Call(f_array_create, 4, 0);
  const double sides[4] = {left, right, top, bottom};
  // The four slots exist already and are overwritten by index: both x sides come first, then both
  // y sides.
  for (int32_t i = 0; i < 4; ++i) RValue_AssignReal(Array_WriteElement(rect.Raw(), i), sides[i]);
  return rect;
}

void ViewOrigin(ksl::Context& ksl, double* x, double* y) {
  *x = 0;
  *y = 0;
  if (!Exists(ksl, kObjMap)) return;
  const Value camera = ksl.Instances(kObjMap)[v_camera].Get();
  *x = ksl.Call(f_camera_get_view_x, camera).Real();
  *y = ksl.Call(f_camera_get_view_y, camera).Real();
}

void Trace(ksl::Context& ksl, const char* text) { ksl.Call(ksl_Script_trace, text); }
void Trace(ksl::Context& ksl, const char* text, const Value& value) { ksl.Call(ksl_Script_trace, text, value); }

}  // namespace cursor
