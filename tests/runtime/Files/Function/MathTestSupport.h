// Calls a handler of the core script library directly, as the registry's call would: the result
// starts undefined and the built-in's name and argument count are current for the call, so the
// argument readers name it and guard their positions. Reports are captured, not raised.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Code/CodeFunctionTypes.h"
#include "runtime/Files/Code/ValueTestSupport.h"

namespace math_test {

using value_test::Value;

inline Value Call(BuiltinFunctionHandler handler, const char* name, std::initializer_list<Value> arguments = {}) {
  return call_test::CallHandler(handler, name, nullptr, nullptr, arguments);
}

inline double NumberOf(const Value& value) { return value.v.real; }

// The same 64 bits, so that -0 differs from 0 and NaNs compare equal.
inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline Value Nan() { return value_test::Number(__builtin_nan("")); }
inline Value Infinity(double sign = 1.0) { return value_test::Number(sign * __builtin_inf()); }

}  // namespace math_test
