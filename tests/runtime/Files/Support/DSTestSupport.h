// Fixture for the data-structure tests: every table starts empty (count 0, so ids start at 0),
// error reports and console lines are captured, and there is an object container for proxies.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/ConsoleTestSupport.h"
#include "runtime/Platform/MemoryManager.h"

namespace ds_test {

using value_test::Value;

// Keeps every line written to it.
using CaptureConsole = LineConsole;

inline void ResetTable(DSIndexTable* table) {
  KV_FREE(table->slots);
  *table = DSIndexTable{};
}

class DSTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTables();
    if (!g_GCObjectContainer) GCObjectContainer_Create();
    savedRelease_ = g_ReleaseConsole;
    savedDebug_ = g_DebugConsole;
    g_ReleaseConsole = &output;
    g_DebugConsole = &debug;
    g_DsPrecision = 1e-8;
    g_CheckedMode = true;
  }
  void TearDown() override {
    ResetTables();
    g_ReleaseConsole = savedRelease_;
    g_DebugConsole = savedDebug_;
  }
  static void ResetTables() {
    DS_DestroyAll();
    for (DSIndexTable* table :
         {&g_DsMaps, &g_DsLists, &g_DsStacks, &g_DsQueues, &g_DsGrids, &g_DsPriorities}) {
      ResetTable(table);
    }
  }

  value_test::ErrorCapture errors;
  CaptureConsole output;  // the output console
  CaptureConsole debug;   // the debug console

 private:
  tagIConsole* savedRelease_ = nullptr;
  tagIConsole* savedDebug_ = nullptr;
};

// Takes a memory-manager text into a std::string and frees it.
inline std::string Take(char* text) {
  std::string copy = text ? text : "<null>";
  KV_FREE(text);
  return copy;
}

inline const char* kMissing = "Data structure with index does not exist.";

}  // namespace ds_test
