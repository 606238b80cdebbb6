// Collision categories from the objects' collision pairs: each colliding object claims a slot,
// partners see each other through their masks, and the 33rd object finds no slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Physics/PhysicsWorld_Class.h"
#include "tests/runtime/Files/Code/ValueTestSupport.h"
#include "tests/runtime/Files/Object/ObjectTestSupport.h"

namespace {

using object_test::MakeEvent;
using object_test::MakeObject;

class PhysicsCategoryTest : public object_test::ObjectFixture {};

// obj_0 has a collision event for each of obj_1 .. obj_33; obj_34 collides with nothing.
TEST_F(PhysicsCategoryTest, PartnersShareMaskBitsAndThe33rdCollidingObjectGetsNoSlot) {
  std::vector<std::string> names;
  for (int32_t i = 0; i <= 34; ++i) names.push_back("obj_" + std::to_string(i));
  std::vector<kvd::ObjectEvent> hub;
  for (int32_t i = 1; i <= 33; ++i) hub.push_back(MakeEvent(EVENT_COLLISION, i));
  std::vector<std::optional<kvd::Object>> objects;
  for (int32_t i = 0; i <= 34; ++i) objects.push_back(MakeObject(names[i].c_str(), -1, i == 0 ? hub : std::vector<kvd::ObjectEvent>{}));
  objects[0]->usesPhysics = true;  // a game with physics keeps the pair set
  ASSERT_TRUE(Load(objects)) << Errors();
  ObjectLists_Build();

  CPhysicsWorld world(0.1f, 60);
  value_test::ErrorCapture errors;
  EXPECT_EQ(world.AssignCollisionCategory(34), -1);
  for (int32_t i = 0; i < 32; ++i) EXPECT_EQ(world.AssignCollisionCategory(i), i);
  EXPECT_EQ(errors.Count(), 0u);
  EXPECT_EQ(world.AssignCollisionCategory(32), -1);
  EXPECT_EQ(errors.Last(),
            "Unable to assign a collision category for object obj_32.\nConsider using parenting to reduce collision "
            "overheads where possible.");
  EXPECT_EQ(world.AssignCollisionCategory(0), 0) << "a claimed slot is found again";
  EXPECT_EQ(world.Slot(0).categoryBits, 1u);
  EXPECT_EQ(world.Slot(0).maskBits, 0xFFFFFFFEu) << "the hub sees every partner";
  EXPECT_EQ(world.Slot(5).categoryBits, 1u << 5);
  EXPECT_EQ(world.Slot(5).maskBits, 1u) << "a partner sees only the hub";
}

}  // namespace
