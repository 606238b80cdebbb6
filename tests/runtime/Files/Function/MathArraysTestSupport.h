// Fixture for the array built-in tests: handlers are called directly, as the registry's call
// does (the built-in's name and argument count current, the result undefined), arrays are built
// from lists of values and read back as text ("[1,\"a\",[2]]"), and compiled functions serve as
// callbacks through method values.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/RegistryTestSupport.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Function/FunctionMath.h"

namespace arrays_test {

// The value builders the tests use with these helpers; a test file takes them all with
// `using namespace arrays_test`.
using value_test::Bool;
using value_test::Number;
using value_test::Pointer;
using value_test::String;
using value_test::Value;

inline Value Array(std::initializer_list<Value> elements) {
  Value value = value_test::NewArray();
  RefDynamicArrayOfRValue* array = value.v.arr;
  if (elements.size() > 0) array->Grow(static_cast<int32_t>(elements.size()));
  int32_t i = 0;
  for (const Value& element : elements) RValue_Assign(array->ElementAt(i++), &element.v);
  return value;
}

inline std::string Describe(const RValue* value) {
  switch (RValue_Kind(value)) {
    case KIND_NUMBER: {
      char text[64];
      std::snprintf(text, sizeof text, "%.10g", value->real);
      return text;
    }
    case KIND_BOOL:
      return value->real != 0 ? "true" : "false";
    case KIND_STRING:
      return "\"" + value_test::TextOf(value) + "\"";
    case KIND_UNDEFINED:
      return "undefined";
    case KIND_PTR:
      return "ptr";
    case KIND_ARRAY: {
      if (!value->arr) return "[null]";
      std::string text = "[";
      for (int32_t i = 0; i < value->arr->Length(); ++i) {
        if (i > 0) text += ",";
        text += Describe(value->arr->ElementAt(i));
      }
      return text + "]";
    }
    default:
      return "kind" + std::to_string(RValue_Kind(value));
  }
}
inline std::string Describe(const Value& value) { return Describe(&value.v); }

using Handler = void (*)(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*);

// Calls a handler as the registry does, with the given arguments (copied bit for bit, as a
// built-in call copies them: the test's values keep their references).
inline Value CallWith(Handler handler, const char* name, const std::vector<Value>& arguments) {
  return call_test::CallHandler(handler, name, nullptr, nullptr, arguments);
}
inline Value Call(Handler handler, const char* name, std::initializer_list<Value> arguments = {}) {
  return CallWith(handler, name, std::vector<Value>(arguments));
}

// A method value that runs a compiled function.
inline Value Method(CompiledScriptFunction function) {
  Value value;
  RValue_InitUndefined(&value.v);
  KVC_MakeMethod(&value.v, function, nullptr);
  return value;
}

class ArraysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_test::ResetRuntimeNames();
    if (!g_GCObjectContainer) GCObjectContainer_Create();
    savedOwner_ = g_CurrentArrayOwner;
    savedCopyOnWrite_ = g_ArrayCopyOnWrite;
    savedEpsilon_ = g_CompareEpsilon;
    g_CompareEpsilon = 0.00001;
  }
  void TearDown() override {
    g_CurrentArrayOwner = savedOwner_;
    g_ArrayCopyOnWrite = savedCopyOnWrite_;
    g_CompareEpsilon = savedEpsilon_;
    registry_test::ResetRuntimeNames();
  }

  value_test::ErrorCapture errors;

 private:
  uintptr_t savedOwner_ = 0;
  bool savedCopyOnWrite_ = false;
  double savedEpsilon_ = 0;
};

}  // namespace arrays_test
