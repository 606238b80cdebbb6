// Fixture for the time-source tests: empty trees, a fake frame (real time for the tick, a chosen
// delta for the frame), captured debug-console lines and error reports, and a callback that
// records each call with its arguments and can run a test's action from inside the call.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Run/RunGlobals.h"
#include "runtime/Files/Run/TimeSource.h"
#include "runtime/Files/Run/TimeSourceManager.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/ConsoleTestSupport.h"

namespace timesource_test {

using value_test::Value;

using ::LineConsole;

// One call of the recording callback: its number arguments (-1 for any other kind).
struct Call {
  std::vector<double> args;
};

inline std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}
// Run inside every call of the recording callback, before its arguments are read.
inline std::function<void()>& OnCall() {
  static std::function<void()> action;
  return action;
}

inline RValue* RecordCall(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  // The action first: the arguments must still be readable after what it did. A copy runs, so
  // that the action may replace itself.
  std::function<void()> action = OnCall();
  if (action) action();
  Call call;
  for (int32_t i = 0; i < argc; ++i) {
    call.args.push_back(RValue_Kind(args[i]) == KIND_NUMBER ? args[i]->real : -1.0);
  }
  Calls().push_back(call);
  return result;
}

// A method value running the recording callback.
inline Value Recorder() {
  Value method;
  KVC_MakeMethod(&method.v, RecordCall, nullptr);
  return method;
}

inline Value NumberArray(std::initializer_list<double> numbers) {
  Value array = value_test::NewArray();
  array.v.arr->Grow(static_cast<int32_t>(numbers.size()));
  int32_t i = 0;
  for (double n : numbers) array.v.arr->ElementAt(i++)->real = n;
  return array;
}

class TimeSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TimeSources_DestroyAll();
    Calls().clear();
    OnCall() = nullptr;
    savedDebug_ = g_DebugConsole;
    g_DebugConsole = &debug;
    g_DeltaTime = 0;
  }
  void TearDown() override {
    OnCall() = nullptr;
    TimeSources_DestroyAll();
    g_DebugConsole = savedDebug_;
    g_DeltaTime = 0;
  }

  // One tick that runs one frame: real time to roots 0 and 2, the frame's delta to root 1.
  static void Frame(int64_t realMicros, int64_t deltaMicros) {
    TimeSources_AddRealTime(realMicros);
    g_DeltaTime = deltaMicros;
    TimeSources_Step();
  }
  static void Frame(int64_t micros) { Frame(micros, micros); }

  // A created source with the recording callback.
  static int32_t Create(int32_t parent, double period, int32_t units, int64_t repetitions = 1,
                        int32_t expiry = 1) {
    Value callback = Recorder();
    return TimeSource_Create(parent, period, units, &callback.v, nullptr, repetitions, expiry);
  }
  static int32_t CreateStarted(int32_t parent, double period, int32_t units, int64_t repetitions = 1,
                               int32_t expiry = 1) {
    int32_t id = Create(parent, period, units, repetitions, expiry);
    TimeSource_Start(id);
    return id;
  }
  static size_t CallCount() { return Calls().size(); }

  value_test::ErrorCapture errors;
  LineConsole debug;

 private:
  tagIConsole* savedDebug_ = nullptr;
};

}  // namespace timesource_test
