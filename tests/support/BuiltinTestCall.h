// Calling a registered built-in by name from a test, with script errors collected instead of
// raised.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"

namespace builtin_test {

inline RValue Number(double v) {
  RValue r;
  RValue_FromReal(&r, v);
  r.flags = 0;
  return r;
}

// The result of the named built-in (undefined when it sets none); the caller frees it.
inline RValue CallValue(const char* name, std::vector<RValue> args = {}) {
  int32_t id = -1;
  EXPECT_TRUE(Function_FindByName(name, &id)) << name;
  RValue result;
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
