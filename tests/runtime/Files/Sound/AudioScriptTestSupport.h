// Script-level access to audio objects for the bus and effect tests: property reads and writes
// through the variable layer (so the native properties' getters and setters run as a script's
// would), captured script errors, and freeing objects as the collector does.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/NativeClass.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Code/VariableNameSeam.h"

namespace audio_test {

inline std::vector<std::string>& Errors() {
  static std::vector<std::string> errors;
  return errors;
}

class AudioScriptFixture : public ::testing::Test {
 protected:
  AudioScriptFixture() {
    // A fixture run earlier in this process may have dropped the object container the cached
    // class prototypes lived in: each test builds them afresh, as a new run does.
    NativeClass_ForgetPrototypes();
    Errors().clear();
    Error_SetHandler([](const char* text) { Errors().push_back(text); });
  }
  ~AudioScriptFixture() override { Error_SetHandler(nullptr); }

  // object.name (or object.name[index]) as a script reads it.
  static RValue Read(KVObjectBase* object, const char* name, int32_t index = ARRAY_NO_INDEX) {
    RValue out{};
    out.flags = 0;
    RValue_InitUndefined(&out);
    Variable_GetOnObject(object, Variable_GetSlotForName(name), index, &out, false, false);
    return out;
  }
  static double ReadReal(KVObjectBase* object, const char* name) {
    RValue value = Read(object, name);
    double real = RValue_ToReal(&value);
    RValue_FreeIfRef(&value);
    return real;
  }
  static void Write(KVObjectBase* object, const char* name, const RValue& value,
                    int32_t index = ARRAY_NO_INDEX) {
    Variable_SetOnObject(object, Variable_GetSlotForName(name), index, &value);
  }
  static void WriteReal(KVObjectBase* object, const char* name, double number) {
    RValue value{};
    value.flags = 0;
    RValue_FromReal(&value, number);
    Write(object, name, value);
  }
  static RValue StructValue(KVObjectBase* object) {
    RValue value{};
    value.flags = 0;
    RValue_FromObject(&value, object);
    return value;
  }
  // Frees an object as the collector frees an unreachable one on the main thread.
  static void Collect(KVObjectBase* object) { KVObjectBase::FreeAndPool(object, false); }
};

}  // namespace audio_test
