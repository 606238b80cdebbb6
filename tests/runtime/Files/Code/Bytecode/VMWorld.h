// The world the instruction tests run bytecode in: fresh name tables with the argument built-ins,
// a global object, a room of instances of two objects, a probe built-in that records what it was
// called with, and runs of assembled code with a chosen self and other. Errors reach the capture.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/Files/Code/RValue.h"
#include "tests/runtime/Files/Code/Bytecode/VMTestSupport.h"

class CInstance;
class KVObjectBase;

namespace vmworld {

constexpr int32_t kObjA = 0, kObjB = 1, kObjEmpty = 2;

// What the probe saw at each call: self, other, and its arguments (copied, numbers only).
struct ProbeCall {
  KVObjectBase* self;
  KVObjectBase* other;
  std::vector<RValue> args;
};
extern std::vector<ProbeCall> g_ProbeCalls;

class VMWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Slot ids: built-in names their index, "nN" the raw slot N, others user variables.
  static int32_t Slot(const std::string& name);
  // Runs the text as an entry (self and other as given); the result starts as the real -1.
  RValue Run(const std::string& text, KVObjectBase* self, KVObjectBase* other = nullptr, int32_t argc = 0,
             RValue* args = nullptr, int32_t locals = 4);
  // The message the run raised ("" when none).
  std::string Fails(const std::string& text, KVObjectBase* self = nullptr);
  CInstance* Make(int32_t id, int32_t object);
  double Number(KVObjectBase* object, const std::string& name);
  void SetNumber(KVObjectBase* object, const std::string& name, double number);

  std::map<std::string, int32_t> ids_;
  std::vector<CInstance*> a_;  // three instances of object A, 100001 .. 100003
  CInstance* b_ = nullptr;     // one of object B, 100004
  KVObjectBase* savedGlobal_ = nullptr;
  vmtest::ErrorCapture capture_;
};

}  // namespace vmworld
