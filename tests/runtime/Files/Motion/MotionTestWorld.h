// The planners' small world: 16 x 16 walkers (object 0) and solid 16 x 16 walls (object 1) in a
// running room, with the potential-field settings at their defaults before and after each test.
#pragma once
#include "runtime/Files/Motion/Motion_Planning.h"
#include "runtime/Files/Object/InstanceTestWorld.h"
#include "tests/support/TestSprites.h"

namespace motion_test {

constexpr int32_t kWalker = 0;
constexpr int32_t kWall = 1;  // solid

class MotionWorld : public instance_test::InstanceWorld {
 protected:
  void SetUp() override {
    InstanceWorld::SetUp();
    test_sprites::OpaqueAt(0, 16, 16, 1);
    Define(kWalker, "obj_walker")->spriteIndex = 0;
    CObjectDef* wall = Define(kWall, "obj_wall");
    wall->spriteIndex = 0;
    wall->flags |= OBJECT_FLAG_SOLID;
    g_PotentialSettings = PotentialSettings{};
  }
  void TearDown() override {
    g_PotentialSettings = PotentialSettings{};
    InstanceWorld::TearDown();
  }
};

}  // namespace motion_test
