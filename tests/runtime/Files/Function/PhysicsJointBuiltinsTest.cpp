// The joint built-ins on a small instance world: ids, the numbered values read and written in
// script units, a rope under gravity, each kind's messages for bad bodies, and joints leaving the
// table with their bodies.
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Code/RegistryTestSupport.h"
#include "runtime/Files/Function/Function_Physics.h"
#include "runtime/Files/Object/InstanceTestWorld.h"
#include "runtime/Files/Physics/PhysicsFixture_Class.h"
#include "runtime/Files/Physics/PhysicsJoint.h"
#include "runtime/Files/Physics/PhysicsObject.h"
#include "runtime/Files/Physics/PhysicsWorld_Class.h"

namespace {

using value_test::ErrorCapture;
using value_test::Number;
using value_test::Value;

// Builds joints between a fixed anchor and a loose ball through the script calls, then reads them
// back by numbered value, steps the world or removes bodies to see what follows. A joint is known
// by the id its create call returns, and CPhysicsJoint::Find shows whether that id is still in the
// table. World() has to run before any joint that is meant to succeed, because it gives both
// instances their bodies. The error tests call the same functions in states where instance, world,
// body or joint is absent, and so pin down the order of those checks.
constexpr const char* kNoWorld = "The current room does not have a physics world representation";

// Both instances exist from the start but have no bodies until a test calls World(), which lets
// the error test reach the stages before that.
class PhysicsJointBuiltinsTest : public instance_test::InstanceWorld {
 protected:
  void SetUp() override {
    InstanceWorld::SetUp();
    registry_test::ResetRuntimeNames();
    Physics_RegisterFunctions();
    Define(0, "obj_anchor");
    Define(1, "obj_ball");
    anchor_ = Spawn(0, 100, 100);
    // Straight below the anchor by 30 pixels, which is 3 metres at the scale World() sets.
    ball_ = Spawn(1, 100, 130);
  }
  // Deleting the world also takes the remaining joints out of their table, so they need no step of
  // their own; the templates do.
  void TearDown() override {
    delete Run_CurrentRoom->physicsWorld;
    Run_CurrentRoom->physicsWorld = nullptr;
    CPhysicsFixture::DeleteAll();
    registry_test::ResetRuntimeNames();
    InstanceWorld::TearDown();
  }
  // The anchor is self in these calls, though the joint functions take both of their instances as
  // arguments.
  Value Call(const char* name, std::initializer_list<Value> arguments = {}) {
    return call_test::CallByName(anchor_, nullptr, name, arguments);
  }
  double CallNumber(const char* name, std::initializer_list<Value> arguments = {}) {
    Value result = Call(name, arguments);
    return RValue_ToReal(&result.v);
  }
  // A world of 10 pixels a metre: a static anchor box and a dynamic ball box, 4 pixels across.
  void World(float gravity) {
    // Calling this on a room that already has a world keeps that world, so World() can follow a
    // create call made by the test itself.
    Call("physics_world_create", {Number(0.1)});
    Call("physics_world_gravity", {Number(0), Number(gravity)});
    // The object number doubles as the density: 0 for the anchor, which leaves it static, and 1
    // for the ball, which can then move. It is also the bind target, so every live instance of the
    // object gets a body.
    for (int32_t object = 0; object < 2; ++object) {
      const int32_t fixture = static_cast<int32_t>(CallNumber("physics_fixture_create"));
      Call("physics_fixture_set_box_shape", {Number(fixture), Number(2), Number(2)});
      Call("physics_fixture_set_density", {Number(fixture), Number(object)});
      Call("physics_fixture_bind", {Number(fixture), Number(object)});
      // Kept so that a test can bind the same template to an instance spawned later, which this
      // loop did not reach.
      fixtures_[object] = fixture;
    }
  }
  // Joint ids stay doubles here, as the create calls return them. An id number that the joint's
  // kind does not have reads as 0.
  double Get(double joint, int32_t value) { return CallNumber("physics_joint_get_value", {Number(joint), Number(value)}); }
  void Set(double joint, int32_t value, double to) {
    Call("physics_joint_set_value", {Number(joint), Number(value), Number(to)});
  }
  // Pins the ball to the anchor's own position with angle limits in degrees. The limit and motor
  // settings after them are passed as 1, 5, 2 and 1, so a test that wants the motor idle has to
  // switch it off.
  double Revolute(double lower, double upper) {
    return CallNumber("physics_joint_revolute_create", {Number(0), Number(1), Number(100), Number(100), Number(lower),
                                                        Number(upper), Number(1), Number(5), Number(2), Number(1),
                                                        Number(0)});
  }
  CInstance* anchor_ = nullptr;
  CInstance* ball_ = nullptr;
  int32_t fixtures_[2] = {-1, -1};  // static, dynamic
};

TEST_F(PhysicsJointBuiltinsTest, IdsCountUpAndAreNeverReused) {
  World(0);
  const double first = Revolute(-45, 45);
  // Tested as at least 1, not as exactly 1, so nothing here depends on joints made by earlier
  // tests. The refused value is -1.
  ASSERT_GE(first, 1);
  Call("physics_joint_delete", {Number(first)});
  EXPECT_EQ(CPhysicsJoint::Find(static_cast<int32_t>(first)), nullptr);
  // The highest id has just been freed, and the next joint still gets the one after it.
  EXPECT_EQ(Revolute(-45, 45), first + 1);
  Call("physics_joint_delete", {Number(12345)});  // not in the table: nothing
}

TEST_F(PhysicsJointBuiltinsTest, ValuesReadAndWriteInScriptUnits) {
  ErrorCapture errors;
  World(0);
  // The two points lie 100 pixels apart although the ball is 30 below the anchor: the length comes
  // from the points given, not from where the bodies are.
  const double distance = CallNumber("physics_joint_distance_create",
                                     {Number(0), Number(1), Number(100), Number(100), Number(100), Number(200), Number(0)});
  EXPECT_NEAR(Get(distance, 15), 100, 1e-3) << "100 pixels apart";
  Set(distance, 15, 5);
  EXPECT_NEAR(Get(distance, 15), 5, 1e-4) << "a length reads back as written";
  EXPECT_NEAR(Get(distance, 0), 100, 1e-4);
  // 200 appears among the arguments just once, as the y of the second point.
  EXPECT_NEAR(Get(distance, 3), 200, 1e-3);
  // Ids beyond either end of the range read as 0 and report nothing; the error count further down
  // covers these calls too.
  EXPECT_EQ(Get(distance, 25), 0);
  EXPECT_EQ(Get(distance, -1), 0);
  EXPECT_EQ(Get(distance, 19), 0) << "a revolute value on a distance joint";

  const double revolute = Revolute(-45, 45);
  EXPECT_NEAR(Get(revolute, 19), -45, 1e-3);
  EXPECT_NEAR(Get(revolute, 20), 45, 1e-3);
  // Box2D sets both limits in one call, so changing the lower one has to pass the upper one
  // through unchanged. 10 is accepted because it stays below 45.
  Set(revolute, 19, 10);
  EXPECT_NEAR(Get(revolute, 19), 10, 1e-3);
  EXPECT_NEAR(Get(revolute, 20), 45, 1e-3) << "the upper limit stays";
  EXPECT_EQ(Get(revolute, 21), 1);
  EXPECT_EQ(Get(revolute, 7), 2) << "motor speed as given";
  EXPECT_EQ(Get(revolute, 10), 5);

  const double weld = CallNumber("physics_joint_weld_create", {Number(0), Number(1), Number(100), Number(100),
                                                               Number(30), Number(4), Number(0.5), Number(0)});
  // Value 8 is in radians, unlike the limits, which read in degrees: 30 degrees come back as about
  // -0.5236.
  EXPECT_NEAR(Get(weld, 8), -30 * 3.1415927 / 180, 1e-5) << "the reference angle, sign turned";
  const double wheel = CallNumber("physics_joint_wheel_create",
                                  {Number(0), Number(1), Number(100), Number(100), Number(0), Number(1), Number(1),
                                   Number(3), Number(1.5), Number(2), Number(0.7), Number(0)});
  const double prismatic = CallNumber("physics_joint_prismatic_create",
                                      {Number(0), Number(1), Number(100), Number(100), Number(0), Number(1), Number(-10),
                                       Number(10), Number(1), Number(6), Number(1), Number(1), Number(0)});
  // The points are 30 pixels apart and the rope may reach 40, so it starts slack.
  const double rope = CallNumber("physics_joint_rope_create", {Number(0), Number(1), Number(100), Number(100),
                                                               Number(100), Number(130), Number(40), Number(0)});
  const double friction = CallNumber("physics_joint_friction_create",
                                     {Number(0), Number(1), Number(100), Number(100), Number(8), Number(9), Number(0)});
  EXPECT_NEAR(Get(rope, 22), 40, 1e-4);
  EXPECT_EQ(Get(rope, 15), 0) << "a rope has no distance length";
  EXPECT_NEAR(Get(weld, 18), 4, 1e-6) << "the frequency as the script gave it";
  EXPECT_NEAR(Get(wheel, 17), 0.7, 1e-6);
  // The two settings are numbered in the reverse of their argument order: the later one, 9, is
  // value 23 and the earlier one, 8, is value 24.
  EXPECT_EQ(Get(friction, 23), 9);
  EXPECT_EQ(Get(friction, 24), 8);

  // Every writable value: joint, value id, value written, value read back.
  const struct {
    double joint;
    int32_t value;
    double written;
  } writes[] = {{revolute, 7, 3},  {prismatic, 7, -2}, {wheel, 7, 4},     {revolute, 10, 11}, {wheel, 10, 12},
                {prismatic, 14, 13}, {distance, 17, 0.3}, {wheel, 17, 0.4}, {weld, 17, 0.6},   {distance, 18, 2},
                {wheel, 18, 5},    {weld, 18, 7},      {revolute, 20, 60}, {revolute, 21, 0}, {rope, 22, 25},
                {friction, 23, 3}, {friction, 24, 4}};
  // The rows run in order on the joints made above, so each write has to fit what is already set:
  // the upper limit of 60 is taken because the lower one is 10 by now. The world is not stepped,
  // so nothing moves between a write and its read.
  for (const auto& w : writes) {
    Set(w.joint, w.value, w.written);
    EXPECT_NEAR(Get(w.joint, w.value), w.written, 1e-4) << "value " << w.value << " of joint " << w.joint;
  }
  // Placed after the loop because the loop gave this joint a frequency of 2 and a damping of 0.3.
  // The write near the top of the test covered the joint without them.
  Set(distance, 15, 30);
  EXPECT_NEAR(Get(distance, 15), 30, 1e-4) << "the length of a springy distance joint";
  // Writing a value that the kind lacks is ignored without a message.
  Set(weld, 7, 9);
  EXPECT_EQ(Get(weld, 7), 0) << "no motor on a weld";
  EXPECT_EQ(errors.Count(), 0u) << errors.Last();

  Call("physics_joint_get_value", {Number(999), Number(0)});
  EXPECT_EQ(errors.Last(), "A joint does not exist");
  Call("physics_joint_enable_motor", {Number(999), Number(1)});
  EXPECT_EQ(errors.Last(), "A joint does not exist");
  Call("physics_joint_set_value", {Number(999), Number(0), Number(1)});
  EXPECT_EQ(errors.Last(), "A joint does not exist");
}

TEST_F(PhysicsJointBuiltinsTest, ARopeHoldsItsBallWithinItsLengthUnderGravity) {
  World(10);
  // The rope of 50 joins the two centres, 30 apart, so the ball falls freely for 20 pixels before
  // the rope stops it.
  const double rope = CallNumber("physics_joint_rope_create", {Number(0), Number(1), Number(100), Number(100),
                                                               Number(100), Number(130), Number(50), Number(0)});
  ASSERT_GE(rope, 1);
  CPhysicsWorld* world = Run_CurrentRoom->physicsWorld;
  float longest = 0;
  for (int32_t frame = 0; frame < 180; ++frame) {
    world->Update(60, false);
    // Taken after every step, because a stretch at the moment the rope goes taut would be gone by
    // the last frame. The float constants keep both arguments of std::max the same type.
    longest = std::max(longest, std::hypot(ball_->x - 100.0f, ball_->y - 100.0f));
  }
  EXPECT_LT(longest, 50.5f) << "the rope never stretches";
  // The anchor's y of 100 plus the rope's 50. Nothing pushes sideways, so x has to stay at 100.
  EXPECT_NEAR(ball_->y, 150, 0.5f) << "it hangs at the rope's full length";
  EXPECT_NEAR(ball_->x, 100, 0.01f);
}

TEST_F(PhysicsJointBuiltinsTest, AMotorTurnsTheRevoluteJoint) {
  World(0);
  const double revolute = Revolute(-180, 180);
  Call("physics_joint_set_value", {Number(revolute), Number(21), Number(0)});
  // Revolute() creates the joint with its motor running, so the first half needs this call.
  // Without gravity nothing else can turn the ball.
  Call("physics_joint_enable_motor", {Number(revolute), Number(0)});
  CPhysicsWorld* world = Run_CurrentRoom->physicsWorld;
  for (int32_t frame = 0; frame < 30; ++frame) world->Update(60, false);
  EXPECT_NEAR(Get(revolute, 8), 0, 1e-4) << "motor off: no turning";
  Call("physics_joint_enable_motor", {Number(revolute), Number(1)});
  for (int32_t frame = 0; frame < 30; ++frame) world->Update(60, false);
  // The ball weighs 0.16 and hangs 3 metres out, an inertia of about 1.44. A torque of 5 speeds it
  // up by about 3.5 radians a second squared, which makes roughly 0.43 radians in the half second
  // of 30 steps; full speed throughout would give 1.
  EXPECT_GT(Get(revolute, 8), 0.3) << "towards two radians a second, as far as its torque allows";
}

TEST_F(PhysicsJointBuiltinsTest, EachKindReportsBadBodies) {
  ErrorCapture errors;
  const struct {
    const char* name;
    int32_t argc;
    // The name put before the missing-body message. It is listed apart from the function's name
    // because the rope reports under a different one.
    const char* message;
  } kinds[] = {{"physics_joint_distance_create", 7, "physics_joint_distance_create"},
               {"physics_joint_rope_create", 8, "physics_rope_distance_create"},
               {"physics_joint_revolute_create", 11, "physics_joint_revolute_create"},
               {"physics_joint_prismatic_create", 13, "physics_joint_prismatic_create"},
               {"physics_joint_pulley_create", 12, "physics_joint_pulley_create"},
               {"physics_joint_wheel_create", 12, "physics_joint_wheel_create"},
               {"physics_joint_gear_create", 5, "physics_joint_gear_create"},
               {"physics_joint_weld_create", 8, "physics_joint_weld_create"},
               {"physics_joint_friction_create", 7, "physics_joint_friction_create"}};
  // The two instances, then zeros up to the argument count.
  const auto create = [&](const char* name, int32_t argc, double first, double second) {
    std::vector<double> numbers = {first, second};
    // Pads with zeros up to the count for the kind. The lengths differ at run time, which is why
    // this does not go through Call and its fixed argument lists.
    numbers.resize(argc, 0);
    int32_t id = -1;
    EXPECT_TRUE(Function_FindByName(name, &id)) << name;
    std::vector<Value> values = call_test::Numbers(numbers);
    std::vector<RValue> args = call_test::Raw(values.data(), values.size());
    Value result;
    RValue_InitUndefined(&result.v);
    KVC_CallBuiltinArray(anchor_, nullptr, &result.v, argc, id, args.data());
    return RValue_ToReal(&result.v);
  };
  for (const auto& kind : kinds) {
    EXPECT_EQ(create(kind.name, kind.argc, 0, 1), -1) << kind.name;
    EXPECT_EQ(errors.Last(), kNoWorld) << "no bodies and no world: " << kind.name;
    // There is still no world, yet the message is about the instance: both instances are looked up
    // before the world is checked.
    EXPECT_EQ(create(kind.name, kind.argc, 555555, 1), -1);
    EXPECT_EQ(errors.Last(), "Unable to find instance: 555555") << kind.name;
    // The first instance is found here, so it is the lookup of the second that fails. No object 7
    // is defined.
    EXPECT_EQ(create(kind.name, kind.argc, 0, 7), -1);
    EXPECT_EQ(errors.Last(), "Unable to find instance: 7") << "an object without instances: " << kind.name;
  }
  Call("physics_world_create", {Number(0.1)});
  for (const auto& kind : kinds) {
    // With a world but no bodies the third check is reached. The gear stops here too, before its
    // joint ids of 0 are looked at.
    EXPECT_EQ(create(kind.name, kind.argc, 0, 1), -1);
    EXPECT_EQ(errors.Last(), std::string(kind.message) + ": An instance does not have an associated physics representation");
  }
  Call("physics_joint_delete", {Number(1)});
  World(0);
  const double distance = CallNumber("physics_joint_distance_create",
                                     {Number(0), Number(1), Number(100), Number(100), Number(100), Number(130), Number(0)});
  const double revolute = Revolute(0, 0);
  const size_t reported = errors.Count();
  EXPECT_EQ(create("physics_joint_gear_create", 5, 0, 1), -1) << "joints 0 and 0 are not in the table";
  EXPECT_EQ(errors.Last(), "A joint does not exist");
  const int32_t joints = CPhysicsJoint::Count();
  // Both joints exist, but Box2D gears join revolute and prismatic joints alone. The refusal adds
  // no message: the one extra error counted below is from the gear with joints 0 and 0.
  EXPECT_EQ(CallNumber("physics_joint_gear_create", {Number(0), Number(1), Number(revolute), Number(distance), Number(1)}),
            -1);
  EXPECT_EQ(CPhysicsJoint::Count(), joints) << "a distance joint cannot be geared";
  EXPECT_EQ(errors.Count(), reported + 1);
  // What the library would stop the program on is refused instead.
  EXPECT_EQ(CallNumber("physics_joint_weld_create", {Number(0), Number(0), Number(100), Number(100), Number(0),
                                                     Number(0), Number(0), Number(0)}),
            -1)
      << "a body joined to itself";
  // The limits are 10 and -10 in that order. Box2D asserts that the lower one does not exceed the
  // upper one.
  EXPECT_EQ(CallNumber("physics_joint_prismatic_create",
                       {Number(0), Number(1), Number(100), Number(100), Number(1), Number(0), Number(10), Number(-10),
                        Number(1), Number(0), Number(0), Number(0), Number(0)}),
            -1)
      << "limits the wrong way round";
  EXPECT_EQ(CallNumber("physics_joint_pulley_create",
                       {Number(0), Number(1), Number(100), Number(50), Number(100), Number(50), Number(0), Number(0),
                        Number(0), Number(0), Number(0), Number(0)}),
            -1)
      << "a pulley of ratio 0";
  // Revolute(0, 0) left both limits at 0, so 10 would pass the upper one and the old value stays.
  Set(revolute, 19, 10);
  EXPECT_NEAR(Get(revolute, 19), 0, 1e-4) << "a lower limit above the upper one is not taken";
  EXPECT_EQ(CPhysicsJoint::Count(), joints);
  delete Run_CurrentRoom->physicsWorld;
  Run_CurrentRoom->physicsWorld = nullptr;
  // The world is checked before the id. With a world present, deleting an unknown id is silent;
  // without one, it reports.
  Call("physics_joint_delete", {Number(revolute)});
  EXPECT_EQ(errors.Last(), kNoWorld);
}

TEST_F(PhysicsJointBuiltinsTest, JointsLeaveTheTableWithTheirBodyAndGearsWithTheirJoints) {
  World(0);
  CInstance* third = Spawn(1, 140, 100);
  // Bound by instance id, not by object, so the ball does not get a second fixture from the same
  // template.
  Call("physics_fixture_bind", {Number(fixtures_[1]), Number(third->id)});
  const double revolute = Revolute(0, 0);
  const double prismatic = CallNumber("physics_joint_prismatic_create",
                                      {Number(0), Number(third->id), Number(140), Number(100), Number(1), Number(0),
                                       Number(0), Number(0), Number(0), Number(0), Number(0), Number(0), Number(0)});
  // Touches the ball and the third instance and rests on the two joints above, so losing either of
  // those would leave it without a part.
  const double gear = CallNumber("physics_joint_gear_create",
                                 {Number(ball_->id), Number(third->id), Number(revolute), Number(prismatic), Number(1)});
  // Stops the test on a refused gear: with an id of -1, the later check that the gear is gone
  // would pass without showing anything.
  ASSERT_GE(gear, 1);
  const double other = CallNumber("physics_joint_distance_create", {Number(0), Number(third->id), Number(100),
                                                                    Number(100), Number(140), Number(100), Number(0)});
  // Object 1 resolved to the ball when the revolute joint was made, so that joint goes with this
  // body. The prismatic joint ties the anchor to the third instance and stays.
  PhysicsObject_DestroyOf(ball_);
  EXPECT_EQ(CPhysicsJoint::Find(static_cast<int32_t>(revolute)), nullptr);
  EXPECT_EQ(CPhysicsJoint::Find(static_cast<int32_t>(gear)), nullptr) << "the gear went with the body";
  EXPECT_NE(CPhysicsJoint::Find(static_cast<int32_t>(prismatic)), nullptr);
  // The gear that used this joint has already gone, and the distance joint between the same two
  // bodies has to be left alone.
  Call("physics_joint_delete", {Number(prismatic)});
  EXPECT_EQ(CPhysicsJoint::Find(static_cast<int32_t>(prismatic)), nullptr);
  EXPECT_NE(CPhysicsJoint::Find(static_cast<int32_t>(other)), nullptr);
  delete Run_CurrentRoom->physicsWorld;
  Run_CurrentRoom->physicsWorld = nullptr;
  EXPECT_EQ(CPhysicsJoint::Find(static_cast<int32_t>(other)), nullptr) << "and the rest with the world";
}

}  // namespace
