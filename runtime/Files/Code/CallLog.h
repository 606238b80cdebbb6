// The call log: what the least stand-ins of game subsystems not built yet record of each call
// (its name and arguments), so a test can check that game code called across into them. A test
// sets the sink; null in a normal run, where a stand-in records nothing.
#pragma once
#include <cstdint>

struct RValue;

struct CallLogSink {
  virtual ~CallLogSink() = default;
  // `args` hold `argc` values, valid during the call only.
  virtual void Called(const char* name, int32_t argc, const RValue* const* args) = 0;
};

extern CallLogSink* g_CallLogSink;

inline void CallLog_Record(const char* name, int32_t argc, const RValue* const* args) {
  if (g_CallLogSink != nullptr) g_CallLogSink->Called(name, argc, args);
}
