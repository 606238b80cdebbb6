// Calls a built-in as compiled code and the registry do: by name through the registry, or its
// handler directly with the built-in's name and argument count current. The arguments go over as
// one array, copied bit for bit (the test's values keep their references); the result starts
// undefined and comes back as a value that releases itself.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeFunctionTypes.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/ValueTestSupport.h"

namespace call_test {

inline std::vector<RValue> Raw(const value_test::Value* arguments, size_t count) {
  std::vector<RValue> args;
  args.reserve(count);
  for (size_t i = 0; i < count; ++i) args.push_back(arguments[i].v);
  return args;
}

// An unknown name fails the test and gives an undefined result.
inline value_test::Value CallByName(KVObjectBase* self, KVObjectBase* other, const char* name,
                                    std::initializer_list<value_test::Value> arguments = {}) {
  int32_t id = -1;
  EXPECT_TRUE(Function_FindByName(name, &id)) << name;
  std::vector<RValue> args = Raw(arguments.begin(), arguments.size());
  value_test::Value result;
  RValue_InitUndefined(&result.v);
  if (id >= 0) {
    KVC_CallBuiltinArray(self, other, &result.v, static_cast<int32_t>(args.size()), id, args.data());
  }
  return result;
}

inline value_test::Value CallHandler(BuiltinFunctionHandler handler, const char* name, KVObjectBase* self,
                                     KVObjectBase* other, const value_test::Value* arguments, size_t count) {
  std::vector<RValue> args = Raw(arguments, count);
  value_test::Value result;
  RValue_InitUndefined(&result.v);
  BuiltinCallScope scope(name, static_cast<int32_t>(args.size()));
  handler(&result.v, self, other, static_cast<int32_t>(args.size()), args.data());
  return result;
}
inline value_test::Value CallHandler(BuiltinFunctionHandler handler, const char* name, KVObjectBase* self,
                                     KVObjectBase* other, std::initializer_list<value_test::Value> arguments) {
  return CallHandler(handler, name, self, other, arguments.begin(), arguments.size());
}
inline value_test::Value CallHandler(BuiltinFunctionHandler handler, const char* name, KVObjectBase* self,
                                     KVObjectBase* other, const std::vector<value_test::Value>& arguments) {
  return CallHandler(handler, name, self, other, arguments.data(), arguments.size());
}

// Number values, for handlers that take only numbers.
inline std::vector<value_test::Value> Numbers(const std::vector<double>& numbers) {
  std::vector<value_test::Value> values;
  values.reserve(numbers.size());
  for (double n : numbers) values.push_back(value_test::Number(n));
  return values;
}

}  // namespace call_test
