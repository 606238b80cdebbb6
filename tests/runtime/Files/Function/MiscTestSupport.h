// Fixture for the miscellaneous module's tests: the module registered alone on fresh tables, the
// data file taken as format 2, the consoles captured, and a call helper through the registry.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/RegistryTestSupport.h"
#include "runtime/Files/Extension/DLLFunctions.h"
#include "runtime/Files/Extension/ExtensionPackages.h"
#include "runtime/Files/Function/Function_Misc.h"
#include "runtime/Files/Function/Function_MiscSeams.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Files/Support/DSTestSupport.h"
#include "runtime/Win32/CommandLine.h"

namespace misc_test {

using value_test::Number;
using value_test::String;
using value_test::Value;

class MiscBuiltinsTest : public ds_test::DSTest {
 protected:
  void SetUp() override {
    DSTest::SetUp();
    savedLayout_ = LayoutGeneration2;
    LayoutGeneration2 = true;
    registry_test::ResetRuntimeNames();
    Misc_RegisterFunctions();
  }
  void TearDown() override {
    DLL_FreeAll();
    Extension_FreePackages();
    registry_test::ResetRuntimeNames();
    LayoutGeneration2 = savedLayout_;
    g_LaunchSettings.storeBuild = false;
    g_LaunchSettings.debugMode = false;
    DSTest::TearDown();
  }

  static int32_t IdOf(const char* name) {
    int32_t id = -1;
    Function_FindByName(name, &id);
    return id;
  }

  static Value Call(const char* name, std::initializer_list<Value> arguments = {}) {
    return call_test::CallByName(nullptr, nullptr, name, arguments);
  }
  static double Real(const Value& value) { return RValue_ToReal(&value.v); }
  static uint32_t Kind(const Value& value) { return RValue_Kind(&value.v); }
  static KVObjectBase* Object(const Value& value) { return RValue_AsObject(&value.v); }
  static double Member(const Value& value, const char* name) {
    const RValue* member = Object(value)->FindOwnMemberByName(name);
    return member != nullptr ? RValue_ToReal(member) : NAN;
  }
  static int32_t MemberCount(const Value& value) {
    return static_cast<int32_t>(Real(Call("variable_struct_names_count", {value})));
  }
  std::string ReleaseText() const {
    std::string text;
    for (const std::string& line : output.lines) text += line;
    return text;
  }

 private:
  bool savedLayout_ = false;
};

}  // namespace misc_test
