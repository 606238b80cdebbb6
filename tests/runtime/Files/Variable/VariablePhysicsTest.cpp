// The phy_ variables on an instance with a body in a world of 10 pixels a metre: unit
// conversions in and out (pixels, degrees, steps of the room's speed), the body's flags, the
// write errors, and the contact reads outside a collision event.
#include <box2d/b2_body.h>

#include <cmath>

#include "VariableTestSupport.h"
#include "runtime/Files/Physics/PhysicsFixture_Class.h"
#include "runtime/Files/Physics/PhysicsObject.h"
#include "runtime/Files/Physics/PhysicsWorld_Class.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

using namespace variable_test;

// Each test drives the phy_ variables by name through the built-in table and compares them with
// the Box2D body itself, so two conversion errors that cancel out between write and read still
// show. SetUp gives the running room a physics world at 0.1 metre a pixel and binds one box to
// self_, whose body is kept in body_. The tests then set one side and check the other. One test
// destroys the physics object first, to reach the paths taken without a body. TearDown removes the
// world and the fixtures before the base class clears the room.
class VariablePhysicsTest : public VariableWorld {
 protected:
  void SetUp() override {
    // Has to come first: it starts the room and creates self_, and both are used below.
    VariableWorld::SetUp();
    savedGeneration_ = LayoutGeneration2;
    LayoutGeneration2 = false;  // steps per second: the room's speed
    // The per-step expectations rest on this rate: 30 pixels a second read as 1 pixel a step.
    Run_CurrentRoom->speed = 30;
    Run_CurrentRoom->physicsWorld = new CPhysicsWorld(0.1f, 30);
    Run_CurrentRoom->physicsWorld->SetGravity(0, 0);
    CPhysicsFixture* box = CPhysicsFixture::Create();
    // The arguments are half extents, so the box is 2 x 2 metres; with density 1 that gives the
    // mass of 4 read later.
    box->SetBoxShape(1, 1);
    box->definition.density = 1;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with body_
    // still null.
    ASSERT_EQ(Run_CurrentRoom->physicsWorld->BindFixture(box, self_, 0, 0, false), 0);
    // Borrowed from the physics object: the pointer is good only as long as self_ keeps that
    // object.
    body_ = self_->physicsObject->body;
  }
  void TearDown() override {
    delete Run_CurrentRoom->physicsWorld;
    // Cleared at once because the base TearDown goes on working with this same room.
    Run_CurrentRoom->physicsWorld = nullptr;
    CPhysicsFixture::DeleteAll();
    LayoutGeneration2 = savedGeneration_;
    VariableWorld::TearDown();
  }
  b2Body* body_ = nullptr;
  bool savedGeneration_ = false;
};

TEST_F(VariablePhysicsTest, PositionsAndVelocitiesConvertBetweenPixelsAndMetres) {
  ASSERT_TRUE(Set("phy_position_x", 100));
  ASSERT_TRUE(Set("phy_position_y", 40));
  EXPECT_NEAR(body_->GetPosition().x, 10, 1e-5);
  EXPECT_NEAR(body_->GetPosition().y, 4, 1e-5);
  EXPECT_NEAR(Number("phy_position_x"), 100, 1e-4);
  EXPECT_NEAR(Number("phy_position_y"), 40, 1e-4);

  // At 0.1 metre a pixel, 3 m/s is 30 pixels a second, or 1 a step; 4 m/s is 40 a second, or 4/3 a
  // step. The length, 5 m/s, gives 50 / 30 = 5/3.
  body_->SetLinearVelocity(b2Vec2(3, 4));
  EXPECT_NEAR(Number("phy_linear_velocity_x"), 30, 1e-4);
  EXPECT_NEAR(Number("phy_speed_x"), 1, 1e-5) << "30 pixels a second over 30 steps";
  EXPECT_NEAR(Number("phy_speed_y"), 4.0 / 3, 1e-5);
  EXPECT_NEAR(Number("phy_speed"), 5.0 / 3, 1e-5);

  ASSERT_TRUE(Set("phy_speed_x", 2));
  EXPECT_NEAR(body_->GetLinearVelocity().x, 6, 1e-5) << "2 pixels a step at 30 steps, in metres";
  EXPECT_NEAR(body_->GetLinearVelocity().y, 4, 1e-5) << "the other component stays";
  // Linear velocity is per second, so the room's speed plays no part: -50 * 0.1 = -5.
  ASSERT_TRUE(Set("phy_linear_velocity_y", -50));
  EXPECT_NEAR(body_->GetLinearVelocity().y, -5, 1e-5);
  EXPECT_NEAR(Number("phy_com_x"), 100, 1e-4);
  // The instance was created at x = 10 and the world has not stepped, so the write of 100 above
  // leaves the previous position alone.
  EXPECT_NEAR(Number("phy_position_xprevious"), 10, 1e-4) << "the body's place when it was made";
}

TEST_F(VariablePhysicsTest, RotationAndBodySettingsGoToTheBody) {
  // The body is put to sleep before the rotation write, so that the later read of 0 can be
  // credited to that write.
  body_->SetAwake(false);
  EXPECT_EQ(Number("phy_sleeping"), 1);
  ASSERT_TRUE(Set("phy_rotation", 90));
  EXPECT_NEAR(body_->GetAngle(), 3.1415927 / 2, 1e-6) << "no sign change: image_angle is its negation";
  EXPECT_EQ(Number("phy_sleeping"), 0) << "the write woke the body";
  EXPECT_NEAR(Number("phy_rotation"), 90, 1e-4);
  ASSERT_TRUE(Set("phy_angular_velocity", 180));
  EXPECT_NEAR(body_->GetAngularVelocity(), 3.1415927, 1e-5);
  EXPECT_NEAR(Number("phy_angular_velocity"), 180, 1e-3);

  struct Flag {
    const char* name;
    bool (b2Body::*read)() const;
  };
  // 0.4 and 0.6 lie on either side of the 0.5 threshold. Writing the false value first and the
  // true one second shows a change in both the body and the read, and leaves all three flags on.
  for (const Flag& f : {Flag{"phy_bullet", &b2Body::IsBullet}, Flag{"phy_fixed_rotation", &b2Body::IsFixedRotation},
                        Flag{"phy_active", &b2Body::IsEnabled}}) {
    ASSERT_TRUE(Set(f.name, 0.4));
    EXPECT_FALSE((body_->*f.read)()) << f.name << ": 0.5 or less is false";
    EXPECT_EQ(Number(f.name), 0) << f.name;
    ASSERT_TRUE(Set(f.name, 0.6));
    EXPECT_TRUE((body_->*f.read)()) << f.name;
    EXPECT_EQ(Number(f.name), 1) << f.name;
  }
  ASSERT_TRUE(Set("phy_linear_damping", 0.25));
  ASSERT_TRUE(Set("phy_angular_damping", 0.5));
  // 0.25 and 0.5 are exact in a float, so these comparisons need no tolerance.
  EXPECT_EQ(body_->GetLinearDamping(), 0.25f);
  EXPECT_EQ(Number("phy_angular_damping"), 0.5);
  EXPECT_NEAR(Number("phy_mass"), 4, 1e-5) << "a 2 x 2 metre box of density 1";
  // Fixed rotation is still on from the loop, and Box2D keeps no rotational inertia for such a
  // body, so the reference is the body's own figure and not one worked out from the box.
  EXPECT_NEAR(Number("phy_inertia"), body_->GetInertia(), 1e-6);
  EXPECT_EQ(Number("phy_dynamic"), 1);
  EXPECT_EQ(Number("phy_kinematic"), 0);
}

TEST_F(VariablePhysicsTest, WithoutABodyReadsAreUndefinedAndWritesReportTheObject) {
  PhysicsObject_DestroyOf(self_);
  ErrorCapture errors;
  for (const char* name : {"phy_rotation", "phy_position_x", "phy_speed", "phy_mass", "phy_sleeping",
                           "phy_position_xprevious"}) {
    EXPECT_EQ(Kind(name), KIND_UNDEFINED) << name;
  }
  for (const char* name : {"phy_rotation", "phy_speed_x", "phy_bullet"}) {
    EXPECT_FALSE(Set(name, 1)) << name;
    EXPECT_EQ(errors.Last(),
              "Can not set the physics property for object \"obj_test\", as physics have not been enabled for "
              "this object.")
        << name;
  }
  // Without a room a write that needs the scale does nothing and succeeds.
  CRoom* room = Run_CurrentRoom;
  Run_CurrentRoom = nullptr;
  const size_t reported = errors.Count();
  // The body is gone as well, yet no error appears: the missing room is dealt with before the
  // missing body.
  EXPECT_TRUE(Set("phy_position_x", 5));
  // Put back before the test ends, because TearDown reaches the physics world through this
  // pointer.
  Run_CurrentRoom = room;
  EXPECT_EQ(errors.Count(), reported);
}

// Outside a collision event no contact is reported: no points, and a point read leaves the
// caller's value unset; a negative index is refused.
TEST_F(VariablePhysicsTest, ContactReadsOutsideACollisionEvent) {
  EXPECT_EQ(Number("phy_collision_points"), 0);
  Value out;
  // The read succeeds without storing a number, so a caller has to tell an unset value from a
  // coordinate of 0.
  EXPECT_TRUE(Variable_GetBuiltIn(self_, Id("phy_collision_x"), 0, &out.v));
  EXPECT_EQ(RValue_Kind(&out.v), KIND_UNSET);
  ErrorCapture errors;
  EXPECT_FALSE(Variable_GetBuiltIn(self_, Id("phy_col_normal_y"), -2, &out.v));
  EXPECT_EQ(errors.Last(), "Invalid index passed to phy_col_normal_y -2");
}

}  // namespace
