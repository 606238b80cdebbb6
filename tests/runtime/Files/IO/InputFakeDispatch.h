// A fake event dispatcher for the input tests: it records every event the passes raise, in order.
// Events on all listed instances are (type, number); the pointer routines and the gesture step are
// recorded under the pseudo-types below.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/Files/IO/InputSeams.h"

namespace input_test {

constexpr int32_t kUnderPointer = -1;  // (kUnderPointer, mouse event number)
constexpr int32_t kEnterLeave = -2;
constexpr int32_t kGesture = -3;

using Raised = std::vector<std::pair<int32_t, int32_t>>;

inline Raised& RaisedEvents() {
  static Raised raised;
  return raised;
}

// Installs the recorder and empties the record.
inline void InstallFakeDispatch() {
  RaisedEvents().clear();
  g_InputEventDispatch.performAll = [](int32_t type, int32_t number) {
    RaisedEvents().emplace_back(type, number);
  };
  g_InputEventDispatch.performUnderPointer = [](int32_t number) {
    RaisedEvents().emplace_back(kUnderPointer, number);
  };
  g_InputEventDispatch.performEnterLeave = [] { RaisedEvents().emplace_back(kEnterLeave, 0); };
  g_InputEventDispatch.gestureUpdate = [] { RaisedEvents().emplace_back(kGesture, 0); };
}

inline void RemoveFakeDispatch() { g_InputEventDispatch = InputEventDispatch{}; }

}  // namespace input_test
