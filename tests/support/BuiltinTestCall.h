// Calling a registered built-in by name from a test, with script errors collected instead of
// raised.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"

namespace builtin_test {

inline RValue Number(double v) {
  RValue r{};
  RValue_FromReal(&r, v);
  r.flags = 0;
  return r;
}

inline RValue Text(const char* text) {
  RValue r{};
  r.flags = 0;
  RValue_InitString(&r, text);
  return r;
}

// A new array of reals (reference held by the value; free it with RValue_FreeIfRef).
inline RValue RealArray(const std::vector<double>& values) {
  RValue r{};
  r.flags = 0;
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  if (!values.empty()) array->Grow(int32_t(values.size()));
  for (size_t i = 0; i < values.size(); ++i) RValue_FromReal(array->ElementAt(int32_t(i)), values[i]);
  r.arr = array;
  r.kind = KIND_ARRAY;
  return r;
}

// The result of the named built-in (undefined when it sets none); the caller frees it.
inline RValue CallValue(const char* name, std::vector<RValue> args = {}) {
  int32_t id = -1;
  EXPECT_TRUE(Function_FindByName(name, &id)) << name;
  RValue result{};
  RValue_InitUndefined(&result);
  result.flags = 0;
  if (id < 0) return result;
  BuiltinCallScope scope(name, int32_t(args.size()));
  Function_Entry(id).handler(&result, nullptr, nullptr, int32_t(args.size()), args.data());
  return result;
}

inline double Call(const char* name, std::vector<RValue> args = {}) {
  RValue r = CallValue(name, std::move(args));
  double v = (r.kind & RVALUE_KIND_MASK) == KIND_NUMBER || (r.kind & RVALUE_KIND_MASK) == KIND_BOOL
                 ? r.real
                 : -999;
  RValue_FreeIfRef(&r);
  return v;
}

// As CallValue and Call, releasing the arguments after the call.
inline RValue CallValueReleasing(const char* name, std::vector<RValue> args = {}) {
  RValue result = CallValue(name, args);
  for (RValue& a : args) RValue_FreeIfRef(&a);
  return result;
}

inline double CallReleasing(const char* name, std::vector<RValue> args = {}) {
  const double result = Call(name, args);
  for (RValue& a : args) RValue_FreeIfRef(&a);
  return result;
}

// Script errors raised while it lives, in order.
class ErrorLog {
 public:
  ErrorLog() {
    Texts().clear();
    Error_SetHandler([](const char* text) { Texts().push_back(text); });
  }
  ~ErrorLog() { Error_SetHandler(nullptr); }
  // Every error since the last call, each followed by "|".
  std::string Take() {
    std::string all;
    for (const std::string& e : Texts()) all += e + "|";
    Texts().clear();
    return all;
  }

 private:
  static std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
  }
};

}  // namespace builtin_test
