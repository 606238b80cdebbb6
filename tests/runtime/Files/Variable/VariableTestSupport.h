// The built-in variable tests' world: the whole built-in set registered as start-up registers it,
// a running room with one object, and reads and writes by variable name through the table.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/RegistryTestSupport.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"

namespace variable_test {

using value_test::ErrorCapture;
using value_test::Value;

// The default index of the helpers below, for a variable addressed without one. Background and
// view slots treat it as out of range and use slot 0.
constexpr int32_t kNoIndex = ARRAY_NO_INDEX;

// Base fixture that rebuilds the shared global state around each test. Derived fixtures call its
// SetUp before their own steps and its TearDown after them, because the room and self_ exist only
// in between.
class VariableWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // Names are emptied before registration so that ids start at 0 whatever ran earlier in the
    // process.
    registry_test::ResetRuntimeNames();
    Variable_BuiltIn_Init();
    InstanceSeam_Reset();
    InstanceTree_Reset();
    Sprite_FreeAll();
    InstanceSeam_DefineObject(0, "obj_test", -1);
    InstanceSeam_StartRoom();
    Run_CurrentRoom->Clear();  // the test room is shared: back to its defaults
    Room_SetLastInstanceId(100000);
    // Takes the id just after the last one set above and object 0, defined as "obj_test". TearDown
    // deletes it through the room's list, so tests must not delete it.
    self_ = new CInstance(10, 20, 100001, 0);
    InstanceSeam_AddToRoom(self_);
  }
  void TearDown() override {
    Variable_DepthChangedList().Clear();
    if (CRoom* room = Run_CurrentRoom) {
      while (CInstance* instance = room->activeFirst) {
        // Unlinking first moves activeFirst on; without it the loop would meet the deleted
        // instance again.
        room->RemoveInstance(instance);
        delete instance;
      }
      room->Clear();
    }
    InstanceTree_Reset();
    InstanceSeam_Reset();
    Sprite_FreeAll();
    Variable_ResetGameState();
    // Drops the functions a test installed, so the next one starts with the defaults.
    g_VariableServices = VariableServices{};
    registry_test::ResetRuntimeNames();
  }

  static int32_t Id(const char* name) {
    const int32_t id = Variable_FindBuiltIn(name);
    // Not fatal: an unknown name fails the test, but the negative id is still returned and used.
    EXPECT_GE(id, 0) << name;
    return id;
  }
  // Reads the variable; a failed read leaves the value unset.
  Value Get(const char* name, int32_t index = kNoIndex, CInstance* on = nullptr) {
    Value out;
    got_ = Variable_GetBuiltIn(on ? on : self_, Id(name), index, &out);
    return out;
  }
  double Number(const char* name, int32_t index = kNoIndex, CInstance* on = nullptr) {
    Value out = Get(name, index, on);
    // A wrong kind is recorded as a failure, and the number returned then means nothing.
    EXPECT_EQ(RValue_Kind(&out.v), KIND_NUMBER) << name;
    return out.v.real;
  }
  uint32_t Kind(const char* name, int32_t index = kNoIndex) {
    Value out = Get(name, index);
    return RValue_Kind(&out.v);
  }
  std::string Text(const char* name) {
    Value out = Get(name);
    EXPECT_EQ(RValue_Kind(&out.v), KIND_STRING) << name;
    return RValue_AsStringOrEmpty(&out.v);
  }
  bool Set(const char* name, const Value& value, int32_t index = kNoIndex, CInstance* on = nullptr) {
    // The result is passed back unchecked, so tests can expect a refusal as well as a success.
    return Variable_SetBuiltIn(on ? on : self_, Id(name), index, &value.v);
  }
  bool Set(const char* name, double number, int32_t index = kNoIndex) {
    return Set(name, value_test::Number(number), index);
  }

  CInstance* self_ = nullptr;
  // Result of the latest Get; Number, Kind and Text go through Get and overwrite it.
  bool got_ = false;
};

}  // namespace variable_test
