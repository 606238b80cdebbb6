// A whole run with a physics room: kvrun on a data file whose room asks for a world (gravity 10,
// 0.1 m per pixel) holding a dynamic box object above a static floor object. The box's End Step
// writes its place, phy_speed and its fixture's friction (set by a physics built-in) every frame,
// and its collision event with the floor writes the contact's points; the parent checks that it
// fell, came to rest on the floor and stopped, and that the collision events saw the contact.
// A second room joins a pendulum bob to a static anchor with a revolute joint and pours a group
// of particles into an open static box; the parent checks that the bob swung across, the
// particles all stayed and every one read back through a buffer lies inside the box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/runtime/Win32/PhysicsRunSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

namespace {

std::string g_OutputFile;
std::string g_CollisionFile;
std::string g_PendulumFile;
std::string g_ParticleFile;
double g_PendulumJoint = -1;
double g_ParticleBuffer = -1;

}  // namespace

KV_FUNCTION(game_set_speed);
KV_FUNCTION(physics_set_friction);
KV_FUNCTION(physics_get_friction);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(phy_speed);
KV_VARIABLE(phy_collision_points);
KV_VARIABLE(phy_collision_y);
KV_VARIABLE(phy_col_normal_y);
KV_FUNCTION(physics_joint_revolute_create);
KV_FUNCTION(physics_joint_get_value);
KV_FUNCTION(physics_fixture_create);
KV_FUNCTION(physics_fixture_set_box_shape);
KV_FUNCTION(physics_fixture_set_density);
KV_FUNCTION(physics_fixture_bind_ext);
KV_FUNCTION(physics_particle_set_radius);
KV_FUNCTION(physics_particle_group_begin);
KV_FUNCTION(physics_particle_group_box);
KV_FUNCTION(physics_particle_group_end);
KV_FUNCTION(physics_particle_count);
KV_FUNCTION(physics_particle_get_data);
KV_FUNCTION(buffer_create);

// The steps are paced by the game's speed: 60 frames a second, whatever the real rate.
KV_OBJECT_EVENT(obj_physics_box, Create, 0) {
  ksl.Call(f_game_set_speed, 60, 0);
  ksl.Call(f_physics_set_friction, 0, 0.5);
}

KV_OBJECT_EVENT(obj_physics_box, Step, 2) {
  char line[160];
  std::snprintf(line, sizeof line, "%.6g %.6g %.6g %.6g\n", ksl.self[v_x].Get().Real(), ksl.self[v_y].Get().Real(),
                ksl.self[v_phy_speed].Get().Real(), ksl.Call(f_physics_get_friction, 0).Real());
  std::ofstream(g_OutputFile, std::ios::app) << line;
}

// The contact's point count, then the first point's y and the normal's y.
KV_OBJECT_EVENT(obj_physics_box, Collision, 1) {
  char line[128];
  std::snprintf(line, sizeof line, "%.6g %.6g %.6g\n", ksl.self[v_phy_collision_points].Get().Real(),
                ksl.self[v_phy_collision_y][0].Get().Real(), ksl.self[v_phy_col_normal_y][0].Get().Real());
  std::ofstream(g_CollisionFile, std::ios::app) << line;
}

// The bob hangs from the anchor (object 0) by a pin at the anchor's middle.
KV_OBJECT_EVENT(obj_pendulum_bob, Create, 0) {
  ksl.Call(f_game_set_speed, 60, 0);
  g_PendulumJoint = ksl.Call(f_physics_joint_revolute_create, 0, -1, 60, 40, 0, 0, 0, 0, 0, 0, 0).Real();
}

// Each frame: the bob's offset from the pin across, and the joint's angle.
KV_OBJECT_EVENT(obj_pendulum_bob, Step, 2) {
  char line[96];
  std::snprintf(line, sizeof line, "%.6g %.6g\n", ksl.self[v_x].Get().Real() - 60,
                ksl.Call(f_physics_joint_get_value, g_PendulumJoint, 8).Real());
  std::ofstream(g_PendulumFile, std::ios::app) << line;
}

// An open static box of three fixtures around x 200..300, floor top at 216, and a block of
// particles of radius 2 above it.
KV_OBJECT_EVENT(obj_particle_box, Create, 0) {
  const struct {
    double halfWidth, halfHeight, x, y;
  } parts[] = {{50, 4, 0, 20}, {4, 40, -54, -16}, {4, 40, 54, -16}};
  for (const auto& part : parts) {
    const double fixture = ksl.Call(f_physics_fixture_create).Real();
    ksl.Call(f_physics_fixture_set_box_shape, fixture, part.halfWidth, part.halfHeight);
    ksl.Call(f_physics_fixture_set_density, fixture, 0);
    ksl.Call(f_physics_fixture_bind_ext, fixture, -1, part.x, part.y);
  }
  ksl.Call(f_physics_particle_set_radius, 2);
  ksl.Call(f_physics_particle_group_begin, 0, 0, 250, 110, 0, 0, 0, 0, 0xFF0000, 1, 1, 0);
  ksl.Call(f_physics_particle_group_box, 30, 15);
  ksl.Call(f_physics_particle_group_end);
  g_ParticleBuffer = ksl.Call(f_buffer_create, 64, 1, 4).Real();
}

// Each frame the count, then every particle's position through the buffer (the last frame's
// stays in the file).
KV_OBJECT_EVENT(obj_particle_box, Step, 2) {
  const double count = ksl.Call(f_physics_particle_count).Real();
  ksl.Call(f_physics_particle_get_data, g_ParticleBuffer, 2);
  const IBuffer* buffer = Buffer_Get(static_cast<int32_t>(g_ParticleBuffer));
  std::ofstream out(g_ParticleFile, std::ios::trunc);
  out << count << "\n";
  const auto* xy = reinterpret_cast<const float*>(buffer->Data());
  for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) out << xy[2 * i] << " " << xy[2 * i + 1] << "\n";
}

namespace {

using physics_run::PhysicsBox;
using physics_run::WriteSquarePng;
using physics_run::PhysicsRoom;

TEST(PhysicsRunTest, ADynamicBoxFallsOntoAStaticFloorAndComesToRest) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder run("kv_physics_run");
  const fs::path& dir = run.dir;
  g_OutputFile = (dir / "record.txt").string();
  g_CollisionFile = (dir / "collisions.txt").string();
  ASSERT_TRUE(WriteSquarePng(dir / "square.png"));
  kvd::DataFile d;
  ASSERT_TRUE(kvrun_child::LoadGame(run, R"({"header": {"gameName": "physicsrun", "windowWidth": 64, "windowHeight": 128, "roomOrder": [0]},
                "sprites": [{"name": "spr_square", "frames": ["square.png"]}]})", &d));
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  kvd::Object box = PhysicsBox("obj_physics_box", 8, 8, 1);
  box.events = {
      kvd::ObjectEvent{EVENT_CREATE, 0, CompiledGame_FindCodeIndex("ksl_Object_obj_physics_box_Create_0")},
      kvd::ObjectEvent{EVENT_STEP, EVENT_STEP_END, CompiledGame_FindCodeIndex("ksl_Object_obj_physics_box_Step_2")},
      kvd::ObjectEvent{EVENT_COLLISION, 1, CompiledGame_FindCodeIndex("ksl_Object_obj_physics_box_Collision_1")}};
  d.objects = std::vector<std::optional<kvd::Object>>{box, PhysicsBox("obj_physics_floor", 32, 4, 0)};
  d.rooms = std::vector<std::optional<kvd::Room>>{PhysicsRoom("rm_physics", {{32, 20}, {32, 100}})};
  ASSERT_TRUE(kvrun_child::PackGame(run, d));
  const std::string log = run.Log();
  EXPECT_EXIT(kvrun_child::Run(run.Args(120), run.Home()),
              ::testing::ExitedWithCode(0), "");
  const std::string logText = test_files::ReadFile(log);
  std::ifstream in(g_OutputFile);
  std::vector<std::vector<float>> frames;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    float x = 0, y = 0, speed = 0, friction = 0;
    fields >> x >> y >> speed >> friction;
    frames.push_back({x, y, speed, friction});
  }
  ASSERT_EQ(frames.size(), 120u) << logText;
  EXPECT_GT(frames[10][1], 20.5f) << "the box falls from the first frames on";
  EXPECT_LT(frames[10][2], frames[40][2]) << "and gathers speed";
  // At rest: the floor's top is at 96, so the box's middle is 8 pixels above it.
  EXPECT_NEAR(frames.back()[1], 88, 1) << logText;
  EXPECT_NEAR(frames.back()[0], 32, 0.01f);
  EXPECT_NEAR(frames.back()[2], 0, 0.01f) << "phy_speed, pixels a step";
  EXPECT_NEAR(frames.back()[3], 0.5f, 1e-6) << "the friction the Create event set";
  std::ifstream collisionsIn(g_CollisionFile);
  std::vector<std::vector<float>> collisions;
  for (std::string line; std::getline(collisionsIn, line);) {
    std::istringstream fields(line);
    float points = 0, y = 0, normalY = 0;
    fields >> points >> y >> normalY;
    collisions.push_back({points, y, normalY});
  }
  // Resting from some frame on: one event a frame, up to the last.
  ASSERT_GT(collisions.size(), 20u) << logText;
  EXPECT_LT(collisions.size(), 120u) << "no events while the box falls";
  EXPECT_EQ(collisions.back()[0], 2) << "a box on a box touches at two points";
  EXPECT_NEAR(collisions.back()[1], 96, 0.5f) << "on the floor's top";
  EXPECT_NEAR(std::fabs(collisions.back()[2]), 1, 1e-4f);
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(PhysicsRunTest, APendulumSwingsAndParticlesPouredIntoABoxStayInIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder run("kv_physics_particles");
  const fs::path& dir = run.dir;
  g_PendulumFile = (dir / "pendulum.txt").string();
  g_ParticleFile = (dir / "particles.txt").string();
  ASSERT_TRUE(WriteSquarePng(dir / "square.png"));
  kvd::DataFile d;
  ASSERT_TRUE(kvrun_child::LoadGame(run, R"({"header": {"gameName": "particlerun", "windowWidth": 320, "windowHeight": 240, "roomOrder": [0]},
                "sprites": [{"name": "spr_square", "frames": ["square.png"]}]})", &d));
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  kvd::Object bob = PhysicsBox("obj_pendulum_bob", 4, 4, 1);
  bob.events = {
      kvd::ObjectEvent{EVENT_CREATE, 0, CompiledGame_FindCodeIndex("ksl_Object_obj_pendulum_bob_Create_0")},
      kvd::ObjectEvent{EVENT_STEP, EVENT_STEP_END, CompiledGame_FindCodeIndex("ksl_Object_obj_pendulum_bob_Step_2")}};
  kvd::Object box;
  box.name = "obj_particle_box";
  box.events = {
      kvd::ObjectEvent{EVENT_CREATE, 0, CompiledGame_FindCodeIndex("ksl_Object_obj_particle_box_Create_0")},
      kvd::ObjectEvent{EVENT_STEP, EVENT_STEP_END, CompiledGame_FindCodeIndex("ksl_Object_obj_particle_box_Step_2")}};
  d.objects = std::vector<std::optional<kvd::Object>>{PhysicsBox("obj_pendulum_anchor", 2, 2, 0), bob, box};
  kvd::Room room;
  room.name = "rm_particles";
  room.width = 320;
  room.height = 240;
  room.physics = true;
  room.gravityY = 10;
  room.pixelsToMetres = 0.1f;
  const auto placed = [](int32_t id, int32_t object, float x, float y) {
    kvd::RoomInstance at;
    at.id = id;
    at.object = object;
    at.x = x;
    at.y = y;
    return at;
  };
  room.instances = {placed(100001, 0, 60, 40), placed(100002, 1, 120, 40), placed(100003, 2, 250, 200)};
  d.rooms = std::vector<std::optional<kvd::Room>>{room};
  ASSERT_TRUE(kvrun_child::PackGame(run, d));
  const std::string log = run.Log();
  EXPECT_EXIT(kvrun_child::Run(run.Args(180), run.Home()),
              ::testing::ExitedWithCode(0), "");
  const std::string logText = test_files::ReadFile(log);

  std::ifstream pendulumIn(g_PendulumFile);
  std::vector<std::pair<float, float>> swing;
  for (float across = 0, angle = 0; pendulumIn >> across >> angle;) swing.emplace_back(across, angle);
  ASSERT_EQ(swing.size(), 180u) << logText;
  EXPECT_GT(swing.front().first, 50) << "the bob starts right of the pin";
  float leftmost = swing.front().first, turned = 0;
  for (const auto& [across, angle] : swing) {
    leftmost = std::min(leftmost, across);
    turned = std::max(turned, std::fabs(angle));
  }
  EXPECT_LT(leftmost, -30) << "and swings across to the left: the pendulum's angle changed sign";
  EXPECT_GT(turned, 2) << "the joint's angle follows it round";

  std::ifstream particlesIn(g_ParticleFile);
  int32_t count = 0;
  particlesIn >> count;
  EXPECT_EQ(count, 16 * 8) << "a 60 x 30 block on a 4-pixel lattice: none lost";
  int32_t read = 0;
  for (float x = 0, y = 0; particlesIn >> x >> y; ++read) {
    EXPECT_GT(x, 200) << read;
    EXPECT_LT(x, 300) << read;
    EXPECT_LT(y, 216) << "above the floor: " << read;
    EXPECT_GT(y, 144) << "down inside the box: " << read;
  }
  EXPECT_EQ(read, count);
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
