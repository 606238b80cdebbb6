// Calling the string and method built-ins directly, as the registry would (the built-in's name
// and argument count set for the call, the result starting undefined), and reading back what
// they give.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Code/ValueTestSupport.h"

namespace strings_test {

using value_test::Number;
using value_test::String;
using value_test::Undefined;
using value_test::Value;

inline Value Call(BuiltinFunctionHandler handler, const char* name, std::vector<Value> arguments,
                  KVObjectBase* self = nullptr, KVObjectBase* other = nullptr) {
  return call_test::CallHandler(handler, name, self, other, arguments);
}

// A new array holding copies of the values.
inline Value Array(std::vector<Value> elements) {
  Value array = value_test::NewArray();
  RefDynamicArrayOfRValue* block = array.v.arr;
  block->Grow(static_cast<int32_t>(elements.size()));
  for (size_t i = 0; i < elements.size(); ++i) {
    RValue_AssignPlain(block->ElementAt(static_cast<int32_t>(i)), &elements[i].v);
  }
  return array;
}

// The texts of an array of strings.
inline std::vector<std::string> Texts(const Value& array) {
  std::vector<std::string> texts;
  if (RValue_Kind(&array.v) != KIND_ARRAY) return texts;
  for (int32_t i = 0; i < array.v.arr->length; ++i) {
    texts.push_back(value_test::TextOf(array.v.arr->ElementAt(i)));
  }
  return texts;
}

// A result as its kind and its text or number, for messages and comparisons.
inline std::string Describe(const Value& value) {
  switch (RValue_Kind(&value.v)) {
    case KIND_STRING:
      return "'" + value_test::TextOf(&value.v) + "'";
    case KIND_NUMBER:
      return std::to_string(value.v.real);
    case KIND_BOOL:
      return value.v.real != 0 ? "true" : "false";
    case KIND_UNDEFINED:
      return "undefined";
    default:
      return "kind " + std::to_string(RValue_Kind(&value.v));
  }
}

inline Value Bool(bool truth) { return value_test::Bool(truth ? 1 : 0); }

// One call of a built-in and the result it must give (kind and text or number).
struct Case {
  const char* name;
  BuiltinFunctionHandler handler;
  std::vector<Value> args;
  Value expected;
};

inline void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    Value got = Call(c.handler, c.name, c.args);
    std::string args;
    for (const Value& a : c.args) args += (args.empty() ? "" : ", ") + Describe(a);
    EXPECT_EQ(Describe(got), Describe(c.expected)) << c.name << "(" << args << ")";
  }
}

}  // namespace strings_test
