// Fixture of the extension tests: fresh package table, DLL function list and id tables; the
// consoles and runtime errors captured; the test library beside the test program.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Extension/DLLFunctions.h"
#include "runtime/Files/Extension/ExtensionBinding.h"
#include "runtime/Files/Extension/ExtensionPackages.h"
#include "runtime/Platform/ConsoleTestSupport.h"

namespace extension_test {

constexpr const char* kLibrary = "libkv_extension_test.so";

inline std::string g_Errors;
inline void CollectError(const char* text) { g_Errors += std::string(text) + "\n"; }

class ExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Errors.clear();
    Error_SetHandler(CollectError);
  }
  void TearDown() override {
    Extension_FreeIdTables();
    Extension_FreePackages();
    DLL_FreeAll();
    Error_SetHandler(nullptr);
  }

  ConsoleCapture debug_{g_DebugConsole};
  ConsoleCapture output_{g_ReleaseConsole};
};

// The result of a value that releases itself.
struct Result {
  RValue v{};
  Result() { RValue_InitUndefined(&v); }
  ~Result() { RValue_FreeIfRef(&v); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
};

inline std::string Text(const RValue& value) {
  const char* text = RValue_AsString(&value);
  return text != nullptr ? text : "<not a string>";
}

}  // namespace extension_test
