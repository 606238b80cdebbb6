// Values the physics library would stop the program on, handed in through kvrun: by the data file
// (an object's physics settings) and by scripts (fixture templates, the phy_ variables, fixture
// material, mass, joints and joint values). Each is reported with the check's text through the
// error routine, which ends the run as any runtime error does (exit code 1, the message in the
// log), never on the library's abort.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "tests/runtime/Win32/PhysicsRunSupport.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

// Runs a table of cases, each handing one unacceptable value to the physics code, and expects each
// run to end with exit code 1 and a given text in its log. A case acts either on the probe's
// data-file settings before packing or through script calls in the probe's Create event. The test
// loop and that event share the index g_Case, which is how the event knows what to do. Script
// cases mostly start from a valid circle fixture and change one thing, so that the expected check
// is the one that stops the run.
KV_FUNCTION(physics_fixture_create);
KV_FUNCTION(physics_fixture_set_circle_shape);
KV_FUNCTION(physics_fixture_set_edge_shape);
KV_FUNCTION(physics_fixture_set_polygon_shape);
KV_FUNCTION(physics_fixture_add_point);
KV_FUNCTION(physics_fixture_set_density);
KV_FUNCTION(physics_fixture_set_friction);
KV_FUNCTION(physics_fixture_set_restitution);
KV_FUNCTION(physics_fixture_set_linear_damping);
KV_FUNCTION(physics_fixture_set_angular_damping);
KV_FUNCTION(physics_fixture_bind);
KV_FUNCTION(physics_set_density);
KV_FUNCTION(physics_set_restitution);
KV_FUNCTION(physics_mass_properties);
KV_FUNCTION(physics_joint_prismatic_create);
KV_FUNCTION(physics_joint_pulley_create);
KV_FUNCTION(physics_joint_revolute_create);
KV_FUNCTION(physics_joint_friction_create);
KV_FUNCTION(physics_joint_set_value);
KV_VARIABLE(x);
KV_VARIABLE(phy_linear_damping);
KV_VARIABLE(phy_angular_damping);

namespace {

// Not a number: every ordered comparison with it is false, so it fails conditions such as "density
// >= 0.0f" just as a negative value does. It stays NaN when narrowed to float for the data file.
const double kNaN = std::nan("");

using Action = std::function<void(ksl::Context&)>;

// A template of a circle of radius 8 pixels with density 1, after `tune` had its say, bound to
// the probe itself.
double BindCircle(ksl::Context& ksl, const std::function<void(double)>& tune = {}) {
  // The steps up to the bind only fill in a template. Checks on the template's values are
  // therefore provoked by the bind or what precedes it, not by later calls.
  const double f = ksl.Call(f_physics_fixture_create).Real();
  ksl.Call(f_physics_fixture_set_circle_shape, f, 8);
  ksl.Call(f_physics_fixture_set_density, f, 1);
  // Runs after the defaults and before the bind, so a value set here replaces the default: a
  // density of -3 takes the place of 1. The test guards against an empty function, whose call
  // would throw.
  if (tune) tune(f);
  // The result is the bound fixture's handle, which the cases on a bound fixture pass on to
  // physics_set_density and physics_set_restitution.
  return ksl.Call(f_physics_fixture_bind, f, -1).Real();
}

// Each case fills in exactly one of probe and action and leaves the other empty.
struct Case {
  const char* what;
  std::function<void(kvd::Object*)> probe;  // the probe's data-file settings; none: no physics
  Action action;                            // the probe's Create event
  // Looked for as a plain substring of the log, so it must match the reported text character for
  // character.
  const char* message;
};

// The probe (object 0) has no body of its own unless its case gives it physics settings; the
// partner (object 1) is a dynamic box below it, the other body of the joints.
const std::vector<Case>& Cases() {
  // Built once, on the first call, and never changed, so an index means the same case in the test
  // loop and in the event.
  static const std::vector<Case> cases = {
      {"negative linear damping in the data file", [](kvd::Object* o) { o->linearDamping = -1; }, {},
       "b2IsValid(bd->linearDamping) && bd->linearDamping >= 0.0f"},
      {"negative angular damping in the data file", [](kvd::Object* o) { o->angularDamping = -0.5f; }, {},
       "b2IsValid(bd->angularDamping) && bd->angularDamping >= 0.0f"},
      {"a density that is not a number in the data file", [](kvd::Object* o) { o->density = float(kNaN); }, {},
       "b2IsValid(density) && density >= 0.0f"},
      {"negative restitution in the data file", [](kvd::Object* o) { o->restitution = -2; }, {},
       "b2IsValid(restitution) && restitution >= 0.0f"},
      {"a template's negative linear damping", {},
       [](ksl::Context& k) {
         BindCircle(k, [&k](double f) { k.Call(f_physics_fixture_set_linear_damping, f, -1); });
       },
       "b2IsValid(bd->linearDamping) && bd->linearDamping >= 0.0f"},
      {"a template's angular damping that is not a number", {},
       [](ksl::Context& k) {
         BindCircle(k, [&k](double f) { k.Call(f_physics_fixture_set_angular_damping, f, kNaN); });
       },
       "b2IsValid(bd->angularDamping) && bd->angularDamping >= 0.0f"},
      {"a template's negative density", {},
       [](ksl::Context& k) {
         BindCircle(k, [&k](double f) { k.Call(f_physics_fixture_set_density, f, -3); });
       },
       "b2IsValid(density) && density >= 0.0f"},
      {"a template's friction that is not a number", {},
       [](ksl::Context& k) {
         BindCircle(k, [&k](double f) { k.Call(f_physics_fixture_set_friction, f, kNaN); });
       },
       "b2IsValid(friction) && friction >= 0.0f"},
      {"a template's restitution that is not a number", {},
       [](ksl::Context& k) {
         BindCircle(k, [&k](double f) { k.Call(f_physics_fixture_set_restitution, f, kNaN); });
       },
       "b2IsValid(restitution) && restitution >= 0.0f"},
      {"a circle of radius 0", {},
       [](ksl::Context& k) {
         // Sets the shape a second time, so radius 0 replaces the 8 that BindCircle gave.
         BindCircle(k, [&k](double f) { k.Call(f_physics_fixture_set_circle_shape, f, 0); });
       },
       "The circle shape of fixture has no radius: obj_probe"},
      {"an edge from a point to itself", {},
       [](ksl::Context& k) {
         // Both ends are (4, 4), which makes the length 0.
         BindCircle(k, [&k](double f) { k.Call(f_physics_fixture_set_edge_shape, f, 4, 4, 4, 4); });
       },
       "The edge shape of fixture has no length: obj_probe"},
      {"a polygon point that is not a number", {},
       [](ksl::Context& k) {
         // Three points are the fewest a polygon can have, so the count is acceptable and only the
         // second point's y is not.
         BindCircle(k, [&k](double f) {
           k.Call(f_physics_fixture_set_polygon_shape, f);
           k.Call(f_physics_fixture_add_point, f, 0, 0);
           k.Call(f_physics_fixture_add_point, f, 10, kNaN);
           k.Call(f_physics_fixture_add_point, f, 0, 10);
         });
       },
       "The shape of fixture has a point that is not a number: obj_probe"},
      {"an instance placed at a position that is not a number", {},
       [](ksl::Context& k) {
         // Must come before the bind: the probe has no body yet, and the position is checked when
         // the body is defined from it.
         k.self[v_x] = kNaN;
         BindCircle(k);
       },
       "bd->position.IsValid()"},
      {"phy_linear_damping below zero", {},
       [](ksl::Context& k) {
         // Here the bind comes first, so that the variable acts on an existing body. The expected
         // text accordingly names linearDamping alone, without the "bd->" of the body definition's
         // check.
         BindCircle(k);
         k.self[v_phy_linear_damping] = -2;
       },
       "b2IsValid(linearDamping) && linearDamping >= 0.0f"},
      {"phy_angular_damping that is not a number", {},
       [](ksl::Context& k) {
         BindCircle(k);
         k.self[v_phy_angular_damping] = kNaN;
       },
       "b2IsValid(angularDamping) && angularDamping >= 0.0f"},
      {"a bound fixture's negative density", {},
       [](ksl::Context& k) { k.Call(f_physics_set_density, BindCircle(k), -1); },
       "b2IsValid(density) && density >= 0.0f"},
      {"a bound fixture's restitution that is not a number", {},
       [](ksl::Context& k) { k.Call(f_physics_set_restitution, BindCircle(k), kNaN); },
       "b2IsValid(restitution) && restitution >= 0.0f"},
      {"an inertia smaller than the mass far from the centre gives", {},
       [](ksl::Context& k) {
         BindCircle(k);
         // The library subtracts mass times the squared distance of the centre from the inertia.
         // With mass 1 and inertia 0.5 the rest is negative once the centre is more than about
         // 0.71 length units away.
         k.Call(f_physics_mass_properties, 1, 100, 0, 0.5);
       },
       "m_I > 0.0f"},
      {"a mass that is not a number", {},
       [](ksl::Context& k) {
         BindCircle(k);
         // The centre is at 0 and the inertia is 1, so the mass is the only value that can be
         // refused.
         k.Call(f_physics_mass_properties, kNaN, 0, 0, 1);
       },
       "b2IsValid(massData->mass)"},
      {"a prismatic joint whose lower limit is above its upper", {},
       [](ksl::Context& k) {
         // A joint needs a body at each end. The bind gives the probe its own, and object 1, the
         // partner, has one from the data file.
         BindCircle(k);
         // The limits are passed as 10 and then -10, the lower one first.
         k.Call(f_physics_joint_prismatic_create, -1, 1, 32, 20, 0, 1, 10, -10, 1, 0, 0, 0, 0);
       },
       "m_lowerTranslation <= m_upperTranslation"},
      {"a pulley of ratio 0", {},
       [](ksl::Context& k) {
         BindCircle(k);
         k.Call(f_physics_joint_pulley_create, -1, 1, 32, 0, 40, 0, 0, 0, 0, 0, 0, 0);
       },
       "ratio > b2_epsilon"},
      {"a joint of a body with itself", {},
       [](ksl::Context& k) {
         BindCircle(k);
         // Both ends are given as -1, the probe itself, so the joint would have the same body
         // twice.
         k.Call(f_physics_joint_revolute_create, -1, -1, 32, 20, 0, 0, 0, 0, 0, 0, 0);
       },
       "def->bodyA != def->bodyB"},
      {"a revolute lower limit raised above the upper", {},
       [](ksl::Context& k) {
         BindCircle(k);
         // Creation succeeds with limits of -45 and 45. Only the following call, which raises the
         // lower one to 90, breaks the order, so the check reached is the one for changing limits
         // and not the one for creating a joint.
         const double joint = k.Call(f_physics_joint_revolute_create, -1, 1, 32, 20, -45, 45, 1, 0, 0, 0, 0).Real();
         k.Call(f_physics_joint_set_value, joint, 19, 90);
       },
       "lower <= upper"},
      {"a friction joint's negative maximum force", {},
       [](ksl::Context& k) {
         BindCircle(k);
         // Created with acceptable maximums of 1, so that the refusal comes from the later change
         // to -1.
         const double joint = k.Call(f_physics_joint_friction_create, -1, 1, 32, 20, 1, 1, 0).Real();
         k.Call(f_physics_joint_set_value, joint, 24, -1);
       },
       "b2IsValid(force) && force >= 0.0f"},
      {"a friction joint's maximum torque that is not a number", {},
       [](ksl::Context& k) {
         BindCircle(k);
         const double joint = k.Call(f_physics_joint_friction_create, -1, 1, 32, 20, 1, 1, 0).Real();
         k.Call(f_physics_joint_set_value, joint, 23, kNaN);
       },
       "b2IsValid(torque) && torque >= 0.0f"},
  };
  return cases;
}

// Global because the Create event takes no argument from the test. In the child the restarted test
// goes through the loop again, passing over earlier death tests, and so reaches the right index by
// itself.
size_t g_Case = 0;

}  // namespace

KV_OBJECT_EVENT(obj_probe, Create, 0) {
  const Case& c = Cases()[g_Case];
  // The data-file cases have no action; for them the settings packed with the object must stop the
  // run.
  if (c.action) c.action(ksl);
}

namespace {

// The probe and its partner: dynamic 16 x 16 boxes.
kvd::Object PhysicsBox(const char* name) { return physics_run::PhysicsBox(name, 8, 8, 1); }

}  // namespace

TEST(PhysicsBadValuesRunTest, ValuesTheLibraryWouldStopOnAreReportedAsRuntimeErrors) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  // The loop counts with the global itself, so the event sees the current case. A failed EXPECT
  // lets the remaining cases run, while a failed ASSERT ends the whole test.
  for (g_Case = 0; g_Case < Cases().size(); ++g_Case) {
    const Case& c = Cases()[g_Case];
    const kvrun_child::RunFolder run("kv_physics_bad_values");
    // Written before the manifest is loaded, because the manifest names this image as a sprite
    // frame.
    ASSERT_TRUE(physics_run::WriteSquarePng(run.dir / "square.png"));
    kvd::DataFile d;
    ASSERT_TRUE(kvrun_child::LoadGame(run, R"({"header": {"gameName": "physicsbad", "windowWidth": 64, "windowHeight": 128, "roomOrder": [0]},
                  "sprites": [{"name": "spr_square", "frames": ["square.png"]}]})", &d));
    kvd::Object probe = PhysicsBox("obj_probe");
    // False for script cases, which leaves BindCircle to give the probe its body. The partner
    // keeps its physics in every case.
    probe.usesPhysics = bool(c.probe);
    // Applied after the box's normal settings, so it overwrites just the one value under test.
    if (c.probe) c.probe(&probe);
    // The lookup by name needs the table made by CompiledGame_Create above.
    probe.events = {kvd::ObjectEvent{EVENT_CREATE, 0, CompiledGame_FindCodeIndex("ksl_Object_obj_probe_Create_0")}};
    // The order fixes the object numbers: the partner must stay second, as the joint calls refer
    // to it as 1.
    d.objects = std::vector<std::optional<kvd::Object>>{probe, PhysicsBox("obj_partner")};
    d.rooms = std::vector<std::optional<kvd::Room>>{physics_run::PhysicsRoom("rm_bad_values", {{32, 20}, {32, 60}})};
    ASSERT_TRUE(kvrun_child::PackGame(run, d));
    // An abort ends the process by a signal and not with an exit code, so it can't pass as code 1.
    EXPECT_EXIT(kvrun_child::Run(run.Args(30), run.Home()), ::testing::ExitedWithCode(1), "") << c.what;
    const std::string log = kvrun_child::ReadText(run.Log());
    // The exit code alone would also accept an unrelated runtime error; the text ties the ending
    // to this case's check.
    EXPECT_NE(log.find(c.message), std::string::npos) << c.what << ":\n" << log;
  }
}
