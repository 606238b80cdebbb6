// A small world for the instance tests: objects defined in the real object table, sprites in the
// sprite table, a running room, and cleanup of everything the instance code keeps.
#pragma once
#include <gtest/gtest.h>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/RoomInstancesTestSupport.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Room/GameActivationLists.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "tests/support/TestSprites.h"

namespace instance_test {

class InstanceWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    InstanceSeam_Reset();
    InstanceTree_Reset();
    Sprite_FreeAll();
    InstanceSeam_StartRoom();
    Room_SetLastInstanceId(100000);
    Room_FlagActiveInstancesStale();
    Room_FlagDeactivatedInstancesStale();
  }
  void TearDown() override {
    FreeRoomInstances();
    InstanceTree_Reset();
    InstanceSeam_Reset();
    Sprite_FreeAll();
  }

  static void FreeRoomInstances() { instance_test::FreeRoomInstances(); }

  CObjectDef* Define(int32_t index, const char* name, int32_t parent = -1) {
    InstanceSeam_DefineObject(index, name, parent);
    return Object_Get(index);
  }

  // An instance of the object at (x, y), depth 0, made by the running room.
  static CInstance* Spawn(int32_t object, float x, float y) {
    return Run_CurrentRoom->CreateInstanceAtDepth(x, y, 0, object);
  }
};

}  // namespace instance_test
