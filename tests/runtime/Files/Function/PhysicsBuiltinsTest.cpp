// The physics built-ins called by name on a small instance world: their registration, the world
// settings, fixture templates bound to every instance of an object, forces and material of self,
// the overlap test and fixture removal, with the messages of each misuse.
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Code/RegistryTestSupport.h"
#include "runtime/Files/Function/Function_Physics.h"
#include "runtime/Files/Object/InstanceTestWorld.h"
#include "runtime/Files/Physics/PhysicsFixture_Class.h"
#include "runtime/Files/Physics/PhysicsObject.h"
#include "runtime/Files/Physics/PhysicsWorld_Class.h"

namespace {

using value_test::ErrorCapture;
using value_test::Number;
using value_test::Value;

// Drives the built-ins as a script would, by name on an instance, and checks the number returned,
// the state left behind and the last message reported. The calls meet in state that outlives them:
// the current room's world, the template table and the function registry, which the fixture class
// clears around a test. The usual path is a world, then a template with a shape, then a bind,
// which gives an instance its body for the force, material and overlap calls. Several tests leave
// this order on purpose to reach the error messages.
constexpr const char* kNoWorld = "The current room does not have a physics world representation";
// Reported when self has no body. For physics_apply_torque this comes ahead of the missing world:
// with neither present, this is the text that arrives.
constexpr const char* kNoBody = "The instance does not have an associated physics representation";

class PhysicsBuiltinsTest : public instance_test::InstanceWorld {
 protected:
  void SetUp() override {
    InstanceWorld::SetUp();
    // The names are emptied before registering so that the built-ins take ids from 0; the
    // registration test uses the id as an index into its rows.
    registry_test::ResetRuntimeNames();
    Physics_RegisterFunctions();
    Define(0, "obj_body");
    Define(1, "obj_other");
    // Object 0 starts with this one instance. Object 1 has none until a test spawns it, and a
    // spawned instance has no body until something is bound to it.
    self_ = Spawn(0, 100, 100);
  }
  // Runs while the room and its instances still exist. A test that swaps Run_CurrentRoom has to
  // put it back, since the room is dereferenced here. Deleting a null world does nothing, so tests
  // that made none, or deleted and nulled their own, pass through.
  void TearDown() override {
    delete Run_CurrentRoom->physicsWorld;
    Run_CurrentRoom->physicsWorld = nullptr;
    // Templates live in a static table apart from the world and would otherwise still be there for
    // the next test.
    CPhysicsFixture::DeleteAll();
    registry_test::ResetRuntimeNames();
    InstanceWorld::TearDown();
  }
  // Runs the built-in with `on` as self, or self_ when it is null; there is no `other`.
  Value Call(const char* name, std::initializer_list<Value> arguments = {}, CInstance* on = nullptr) {
    return call_test::CallByName(on != nullptr ? on : self_, nullptr, name, arguments);
  }
  // Reads the result as a real, the form in which ids, flags and the -1 of a refused call come
  // back.
  double CallNumber(const char* name, std::initializer_list<Value> arguments = {}, CInstance* on = nullptr) {
    Value result = Call(name, arguments, on);
    return RValue_ToReal(&result.v);
  }
  // A world of 10 pixels a metre without gravity, and a box template of half size `half` pixels.
  int32_t WorldAndBox(float half, float density) {
    // 0.1 metre a pixel, so a half size of 10 pixels becomes 1 metre. The world has to come before
    // the shape, because the shape calls convert pixels with its scale.
    Call("physics_world_create", {Number(0.1)});
    Call("physics_world_gravity", {Number(0), Number(0)});
    const int32_t fixture = static_cast<int32_t>(CallNumber("physics_fixture_create"));
    Call("physics_fixture_set_box_shape", {Number(fixture), Number(half), Number(half)});
    Call("physics_fixture_set_density", {Number(fixture), Number(density)});
    return fixture;
  }
  CInstance* self_ = nullptr;
};

TEST_F(PhysicsBuiltinsTest, TheRowsRegisterInOrderWithTheirArgumentCounts) {
  // The position in this list is the expected function id, so a new built-in has to be added at
  // the place where it is registered.
  const std::vector<std::pair<std::string, int32_t>> rows = {
      {"physics_world_create", 1}, {"physics_world_gravity", 2}, {"physics_world_update_speed", 1},
      {"physics_world_update_iterations", 1}, {"physics_world_draw_debug", 1}, {"physics_pause_enable", 1},
      {"physics_fixture_create", 0}, {"physics_fixture_set_kinematic", 1}, {"physics_fixture_set_awake", 2},
      {"physics_fixture_set_density", 2}, {"physics_fixture_set_restitution", 2},
      {"physics_fixture_set_friction", 2}, {"physics_fixture_set_collision_group", 2},
      {"physics_fixture_set_sensor", 2}, {"physics_fixture_set_linear_damping", 2},
      {"physics_fixture_set_angular_damping", 2}, {"physics_fixture_set_circle_shape", 2},
      {"physics_fixture_set_box_shape", 3}, {"physics_fixture_set_edge_shape", 5},
      {"physics_fixture_set_polygon_shape", 1}, {"physics_fixture_set_chain_shape", 2},
      {"physics_fixture_add_point", 3}, {"physics_fixture_bind", 2}, {"physics_fixture_bind_ext", 4},
      {"physics_fixture_delete", 1}, {"physics_apply_force", 4}, {"physics_apply_impulse", 4},
      {"physics_apply_angular_impulse", 1}, {"physics_apply_local_force", 4}, {"physics_apply_local_impulse", 4},
      {"physics_apply_torque", 1}, {"physics_mass_properties", 4}, {"physics_draw_debug", 0},
      {"physics_test_overlap", 4}, {"physics_remove_fixture", 2}, {"physics_get_friction", 1},
      {"physics_get_density", 1}, {"physics_get_restitution", 1}, {"physics_set_friction", 2},
      {"physics_set_density", 2}, {"physics_set_restitution", 2}, {"physics_joint_distance_create", 7},
      {"physics_joint_rope_create", 8}, {"physics_joint_revolute_create", 11}, {"physics_joint_prismatic_create", 13},
      {"physics_joint_pulley_create", 12}, {"physics_joint_wheel_create", 12}, {"physics_joint_gear_create", 5},
      {"physics_joint_weld_create", 8}, {"physics_joint_friction_create", 7}, {"physics_joint_enable_motor", 2},
      {"physics_joint_get_value", 2}, {"physics_joint_set_value", 3}, {"physics_joint_delete", 1},
      {"physics_particle_create", 8}, {"physics_particle_delete", 1}, {"physics_particle_delete_region_circle", 3},
      {"physics_particle_delete_region_box", 4}, {"physics_particle_delete_region_poly", 1},
      {"physics_particle_set_flags", 2}, {"physics_particle_set_category_flags", 2}, {"physics_particle_draw", 4},
      {"physics_particle_draw_ext", 9}, {"physics_particle_count", 0}, {"physics_particle_get_data", 2},
      {"physics_particle_get_data_particle", 2}, {"physics_particle_group_begin", 12},
      {"physics_particle_group_circle", 2}, {"physics_particle_group_box", 3}, {"physics_particle_group_polygon", 1},
      {"physics_particle_group_add_point", 3}, {"physics_particle_group_end", 0}, {"physics_particle_group_join", 2},
      {"physics_particle_group_delete", 1}, {"physics_particle_group_count", 1},
      {"physics_particle_group_get_data", 3}, {"physics_particle_group_get_mass", 1},
      {"physics_particle_group_get_inertia", 1}, {"physics_particle_group_get_centre_x", 1},
      {"physics_particle_group_get_centre_y", 1}, {"physics_particle_group_get_vel_x", 1},
      {"physics_particle_group_get_vel_y", 1}, {"physics_particle_group_get_ang_vel", 1},
      {"physics_particle_group_get_x", 1}, {"physics_particle_group_get_y", 1},
      {"physics_particle_group_get_angle", 1}, {"physics_particle_set_group_flags", 2},
      {"physics_particle_get_group_flags", 1}, {"physics_particle_get_max_count", 0},
      {"physics_particle_get_radius", 0}, {"physics_particle_get_density", 0}, {"physics_particle_get_damping", 0},
      {"physics_particle_get_gravity_scale", 0}, {"physics_particle_set_max_count", 1},
      {"physics_particle_set_radius", 1}, {"physics_particle_set_density", 1}, {"physics_particle_set_damping", 1},
      {"physics_particle_set_gravity_scale", 1}};
  ASSERT_EQ(rows.size(), 98u);
  // Fatal on a mismatch, because the loop below indexes rows by id and would run past the end if
  // more functions were registered than listed.
  ASSERT_EQ(Function_BuiltinCount(), static_cast<int32_t>(rows.size()));
  for (int32_t id = 0; id < Function_BuiltinCount(); ++id) {
    const char* name = nullptr;
    // Starts at a count that no row has, so an entry that left it unwritten would fail the
    // comparison.
    int32_t argc = -2;
    Function_GetEntry(id, &name, nullptr, &argc);
    EXPECT_EQ(name, rows[id].first) << id;
    EXPECT_EQ(argc, rows[id].second) << name;
  }
}

TEST_F(PhysicsBuiltinsTest, TheWorldIsMadeAndSetAndEachMisuseIsReported) {
  ErrorCapture errors;
  Call("physics_world_gravity", {Number(0), Number(5)});
  EXPECT_EQ(errors.Last(), kNoWorld);
  Call("physics_pause_enable", {Number(1)});
  // This built-in puts its own name in front of the shared text, unlike physics_world_gravity
  // above.
  EXPECT_EQ(errors.Last(), std::string("physics_pause_enable() ") + kNoWorld);
  CRoom* room = Run_CurrentRoom;
  // Taking the room away reaches the check that precedes the world check. It is restored after the
  // loop, as WorldAndBox and TearDown both need it.
  Run_CurrentRoom = nullptr;
  for (const char* name : {"physics_world_create", "physics_world_update_speed", "physics_world_update_iterations"}) {
    Call(name, {Number(1)});
    EXPECT_EQ(errors.Last(), "No room is available to create a physics world for") << name;
  }
  Run_CurrentRoom = room;

  const int32_t fixture = WorldAndBox(10, 1);
  CPhysicsWorld* world = Run_CurrentRoom->physicsWorld;
  ASSERT_NE(world, nullptr);
  EXPECT_FLOAT_EQ(world->scale, 0.1f);
  Call("physics_world_update_speed", {Number(120)});
  Call("physics_world_update_iterations", {Number(4)});
  // 0.6 would become 0 if it were cut to an integer; the pause has to come out as true.
  Call("physics_pause_enable", {Number(0.6)});
  EXPECT_EQ(world->updateSpeed, 120);
  EXPECT_EQ(world->iterations, 4);
  EXPECT_TRUE(world->paused);
  // -1 as the target means self. The 0 is the id of the first fixture on this instance, not the
  // template's id.
  ASSERT_EQ(CallNumber("physics_fixture_bind", {Number(fixture), Number(-1)}), 0);
  Call("physics_world_create", {Number(0.2)});
  EXPECT_EQ(Run_CurrentRoom->physicsWorld, world) << "a second call re-configures the world";
  EXPECT_FLOAT_EQ(world->scale, 0.2f);
  // Bound at 100 pixels with scale 0.1, the body sits at 10 metres. Had the new scale of 0.2 been
  // applied to it, it would read 20.
  EXPECT_NEAR(self_->physicsObject->body->GetPosition().x, 10, 1e-5) << "bodies keep their metres";
}

TEST_F(PhysicsBuiltinsTest, ABindReachesEveryLiveInstanceOfTheTargetAndAnswersTheLastId) {
  ErrorCapture errors;
  const int32_t fixture = WorldAndBox(4, 1);
  CInstance* a = Spawn(1, 10, 10);
  CInstance* b = Spawn(1, 30, 10);
  CInstance* gone = Spawn(1, 50, 10);
  // The instance stays in the room but is flagged as destroyed, which is enough for the bind to
  // pass over it.
  gone->instanceFlags |= INSTANCE_DESTROYED;
  EXPECT_EQ(CallNumber("physics_fixture_bind", {Number(fixture), Number(1)}), 0) << "each instance counts its own";
  EXPECT_NE(a->physicsObject, nullptr);
  EXPECT_NE(b->physicsObject, nullptr);
  EXPECT_EQ(gone->physicsObject, nullptr);
  // A second fixture on the same two instances: ids run per instance, so both give it 1 and the
  // answer is 1.
  EXPECT_EQ(CallNumber("physics_fixture_bind_ext", {Number(fixture), Number(1), Number(4), Number(0)}), 1);
  EXPECT_EQ(errors.Count(), 0u);

  EXPECT_EQ(CallNumber("physics_fixture_bind", {Number(999), Number(1)}), -1);
  EXPECT_EQ(errors.Last(), "The physics fixture does not exist");
  Call("physics_fixture_set_friction", {Number(fixture), Number(-1)});
  EXPECT_EQ(CPhysicsFixture::Find(fixture)->definition.friction, 0) << "a negative friction is 0";
  Call("physics_fixture_set_polygon_shape", {Number(fixture)});
  // Eight points are accepted and the ninth is refused for its number alone. It would keep the
  // outline convex: at y 10 the edge from (-5, 15) to (0, 0) is at x -3.33, and -4 lies just
  // outside it.
  const double points[9][2] = {{0, 0}, {10, 0}, {20, 5}, {25, 15}, {20, 25}, {10, 30}, {0, 30}, {-5, 15}, {-4, 10}};
  for (const auto& p : points) Call("physics_fixture_add_point", {Number(fixture), Number(p[0]), Number(p[1])});
  EXPECT_EQ(errors.Last(), "The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points");
  EXPECT_EQ(CPhysicsFixture::Find(fixture)->points.size(), 8u);

  delete Run_CurrentRoom->physicsWorld;
  // Nulled so that the built-ins see a room without a world and TearDown does not delete it a
  // second time.
  Run_CurrentRoom->physicsWorld = nullptr;
  // The template survives the world's deletion, so this call fails on the world and not on the
  // fixture id.
  EXPECT_EQ(CallNumber("physics_fixture_bind", {Number(fixture), Number(1)}), -1);
  EXPECT_EQ(errors.Last(), "Cannot bind a fixture if no physics world exists for the current room");
  Call("physics_fixture_set_circle_shape", {Number(fixture), Number(3)});
  EXPECT_EQ(errors.Last(), kNoWorld) << "pixels need the world's scale";
}

TEST_F(PhysicsBuiltinsTest, ForcesAndMaterialActOnSelfsBody) {
  ErrorCapture errors;
  Call("physics_apply_torque", {Number(1)});
  EXPECT_EQ(errors.Last(), kNoBody) << "without a world, only the missing body is reported";
  const int32_t fixture = WorldAndBox(10, 1);
  // The first two numbers are the point in room pixels, the last two the impulse. There is a world
  // now, but self has nothing bound to it yet.
  Call("physics_apply_impulse", {Number(100), Number(100), Number(4), Number(0)});
  EXPECT_EQ(errors.Last(), kNoBody);
  ASSERT_EQ(CallNumber("physics_fixture_bind", {Number(fixture), Number(-1)}), 0);
  b2Body* body = self_->physicsObject->body;
  // A 2 x 2 metre box of density 1 weighs 4: an impulse of 4 at its centre gives 1 metre a second.
  Call("physics_apply_impulse", {Number(100), Number(100), Number(4), Number(0)});
  EXPECT_NEAR(body->GetLinearVelocity().x, 1, 1e-5);
  // The point is the centre of the body, so the impulse has no lever arm and adds no spin. The
  // world is not stepped in this test; the velocities come from the impulses alone.
  EXPECT_NEAR(body->GetAngularVelocity(), 0, 1e-6);
  // The point is now relative to the body: 10 pixels, or 1 metre, below its centre. The push adds
  // another 1 metre a second, and the turning effect is 0 x 0 - 1 x 4 = -4, hence the negative
  // spin.
  Call("physics_apply_local_impulse", {Number(0), Number(10), Number(4), Number(0)});
  EXPECT_NEAR(body->GetLinearVelocity().x, 2, 1e-5);
  EXPECT_LT(body->GetAngularVelocity(), 0) << "below the centre, pushed right: turns anti-clockwise on screen";

  // Fixture 0 is the id that the bind returned on self. The negative value is stored as 0, as it
  // is for a template.
  EXPECT_EQ(CallNumber("physics_set_friction", {Number(0), Number(-2)}), 0);
  EXPECT_EQ(CallNumber("physics_get_friction", {Number(0)}), 0);
  Call("physics_set_density", {Number(0), Number(2)});
  // 4 square metres at density 2 weigh 8. Box2D does not update a body's mass when a fixture's
  // density changes, so the built-in has to have it recalculated.
  EXPECT_NEAR(body->GetMass(), 8, 1e-5) << "the mass follows the density";
  EXPECT_NEAR(CallNumber("physics_get_density", {Number(0)}), 2, 1e-6);
  // An unknown fixture on a body answers 0 without failing; an instance with no body at all
  // answers -1, as at the end of this test.
  EXPECT_EQ(CallNumber("physics_get_restitution", {Number(5)}), 0) << "an id not on self";
  // Replaces the mass worked out from the fixtures, so it comes after the density check.
  Call("physics_mass_properties", {Number(3), Number(0), Number(0), Number(1)});
  EXPECT_NEAR(body->GetMass(), 3, 1e-5);
  EXPECT_EQ(CallNumber("physics_get_density", {Number(0)}, Spawn(1, 0, 0)), -1);
  EXPECT_EQ(errors.Last(), kNoBody);
}

TEST_F(PhysicsBuiltinsTest, OverlapTestsAndFixtureRemoval) {
  ErrorCapture errors;
  EXPECT_EQ(CallNumber("physics_remove_fixture", {Number(0), Number(0)}), -1);
  EXPECT_EQ(errors.Last(), "Cannot remove a fixture if no physics world exists for the current room");
  const int32_t fixture = WorldAndBox(10, 1);
  CInstance* far = Spawn(1, 300, 300);
  // Last() would still hold the earlier message, so silence is shown by the count staying the
  // same.
  const size_t reported = errors.Count();
  EXPECT_EQ(CallNumber("physics_remove_fixture", {Number(1), Number(0)}), -1) << "nobody with a body";
  EXPECT_EQ(errors.Count(), reported) << "and no message";
  ASSERT_EQ(CallNumber("physics_fixture_bind", {Number(fixture), Number(-1)}), 0);
  ASSERT_EQ(CallNumber("physics_fixture_bind", {Number(fixture), Number(1)}), 0);
  // The first three numbers are the place and angle at which self is tried. Turned by 45 degrees
  // around x 110, its box reaches back to about x 96, into its real box that ends at 110.
  EXPECT_EQ(CallNumber("physics_test_overlap", {Number(110), Number(100), Number(45), Number(-1)}), 1)
      << "self against its own fixtures";
  EXPECT_EQ(CallNumber("physics_test_overlap", {Number(100), Number(100), Number(0), Number(1)}), 0);
  // Tried here, self covers x 285 to 305 and y 280 to 300, which cuts into the other box, 290 to
  // 310 on both axes. At its own place, 90 to 110, it is far from it.
  EXPECT_EQ(CallNumber("physics_test_overlap", {Number(295), Number(290), Number(0), Number(1)}), 1);
  EXPECT_EQ(CallNumber("physics_remove_fixture", {Number(1), Number(0)}), 1);
  // The fixture goes but the body stays, which is why the repeated removal answers 0 and not the
  // -1 given when there is no body.
  EXPECT_EQ(far->physicsObject->body->GetFixtureList(), nullptr);
  EXPECT_EQ(CallNumber("physics_remove_fixture", {Number(1), Number(0)}), 0) << "already gone";
}

}  // namespace
