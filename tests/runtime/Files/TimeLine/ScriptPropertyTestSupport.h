// Reading and writing the script properties of sequence-family objects the way compiled code
// does (by member slot, with or without an index), the reports they make, and the debug console.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Files/TimeLine/SequenceBase.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/NativeClass.h"
#include "runtime/Platform/Console.h"
#include "tests/runtime/Platform/ConsoleTestSupport.h"

namespace prop_test {

using value_test::Value;

// The slot compiled code uses for a member name (a built-in variable's name keeps its id).
inline int32_t Slot(const char* name) {
  const int32_t id = Variable_FindBuiltIn(name);
  return id >= 0 ? id : Variable_GetSlotForName(name);
}

inline Value Read(KVObjectBase* object, const char* name, int32_t index = ARRAY_NO_INDEX) {
  Value value;
  RValue_InitUndefined(&value.v);
  Variable_GetOnObject(object, Slot(name), index, &value.v, false, false);
  return value;
}

inline double AsNumber(const Value& value) { return RValue_ToReal(&value.v); }
inline uint32_t KindOf(const Value& value) { return RValue_Kind(&value.v); }
inline std::string AsText(const Value& value) {
  const char* text = RValue_AsString(&value.v);
  return text != nullptr ? text : "<not a string>";
}

inline double Number(KVObjectBase* object, const char* name) { return AsNumber(Read(object, name)); }
inline std::string Text(KVObjectBase* object, const char* name) { return AsText(Read(object, name)); }

// An object value's object; null for anything else.
inline KVObjectBase* Object(const Value& value) {
  return RValue_Kind(&value.v) == KIND_STRUCT ? value.v.obj : nullptr;
}

// The elements of an array value as numbers (objects count as their pointers' absence: NAN).
inline std::vector<double> Numbers(const Value& value) {
  std::vector<double> out;
  if (RValue_Kind(&value.v) != KIND_ARRAY) return out;
  for (int32_t i = 0; i < value.v.arr->Length(); ++i) out.push_back(RValue_ToReal(value.v.arr->ElementAt(i)));
  return out;
}

inline std::vector<KVObjectBase*> Objects(const Value& value) {
  std::vector<KVObjectBase*> out;
  if (RValue_Kind(&value.v) != KIND_ARRAY) return out;
  for (int32_t i = 0; i < value.v.arr->Length(); ++i) {
    const RValue* e = value.v.arr->ElementAt(i);
    out.push_back(RValue_Kind(e) == KIND_STRUCT ? e->obj : nullptr);
  }
  return out;
}

inline void Write(KVObjectBase* object, const char* name, Value value, int32_t index = ARRAY_NO_INDEX) {
  Variable_SetOnObject(object, Slot(name), index, &value.v);
}

inline Value Num(double n) { return value_test::Number(n); }

inline Value Obj(KVObjectBase* object) {
  Value value;
  RValue_FromObject(&value.v, object);
  return value;
}

// A new array of the values, in order.
inline Value ArrayOf(std::initializer_list<Value> elements) {
  Value value;
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  if (elements.size() > 0) array->Grow(int32_t(elements.size()));
  int32_t i = 0;
  for (const Value& e : elements) RValue_CopyConstruct(array->ElementAt(i++), &e.v);
  value.v.arr = array;
  value.v.kind = KIND_ARRAY;
  return value;
}

inline Value ArrayOfObjects(std::initializer_list<KVObjectBase*> objects) {
  Value value;
  Array_FromObjects(&value.v, objects.begin(), int32_t(objects.size()));
  return value;
}

// Reports and debug-console lines made while it lives; the sequence tables freed at its end.
class PropertyTest : public ::testing::Test {
 protected:
  // Prototypes built by earlier tests hold the member slots of the names those tests had.
  PropertyTest() { NativeClass_ForgetPrototypes(); }
  ~PropertyTest() override { CSequenceManager::FreeAll(); }
  // The reports since the last Take.
  std::vector<std::string> Take() { return std::exchange(reports_, {}); }
  std::string TakeConsole() { return std::exchange(console_.text, ""); }

  value_test::ErrorCapture errors_;
  std::vector<std::string>& reports_ = value_test::Reports();
  ConsoleCapture console_{g_DebugConsole};
};

}  // namespace prop_test
