// A whole run with a physics room: kvrun on a data file whose room asks for a world (gravity 10,
// 0.1 m per pixel) holding a dynamic box object above a static floor object. The box's End Step
// writes its place, phy_speed and its fixture's friction (set by a physics built-in) every frame,
// and its collision event with the floor writes the contact's points; the parent checks that it
// fell, came to rest on the floor and stopped, and that the collision events saw the contact.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/support/KvrunChild.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

namespace {

std::string g_OutputFile;
std::string g_CollisionFile;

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

namespace {

// A 16 x 16 white square, the sprite both objects show.
bool WriteSquarePng(const fs::path& path) {
  std::vector<uint32_t> rgba(16 * 16, 0xFFFFFFFFu);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png.height = 16;
  png.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

kvd::Object PhysicsBox(const char* name, float halfWidth, float halfHeight, float density) {
  kvd::Object o;
  o.name = name;
  o.sprite = 0;
  o.usesPhysics = true;
  o.shape = 1;
  o.density = density;
  o.restitution = 0;
  o.vertices = {{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
  return o;
}

TEST(PhysicsRunTest, ADynamicBoxFallsOntoAStaticFloorAndComesToRest) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const size_t executable = std::hash<std::string>{}(fs::read_symlink("/proc/self/exe").string());
  const fs::path dir = fs::temp_directory_path() / ("kv_physics_run_" + std::to_string(executable));
  fs::remove_all(dir);
  fs::create_directories(dir);
  g_OutputFile = (dir / "record.txt").string();
  g_CollisionFile = (dir / "collisions.txt").string();
  ASSERT_TRUE(WriteSquarePng(dir / "square.png"));
  kvrun_child::WriteText(dir / "game.json",
                         R"({"header": {"gameName": "physicsrun", "windowWidth": 64, "windowHeight": 128, "roomOrder": [0]},
                "sprites": [{"name": "spr_square", "frames": ["square.png"]}]})");
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest((dir / "game.json").string(), &d, &error)) << error;
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  kvd::Object box = PhysicsBox("obj_physics_box", 8, 8, 1);
  box.events = {
      kvd::ObjectEvent{EVENT_CREATE, 0, CompiledGame_FindCodeIndex("ksl_Object_obj_physics_box_Create_0")},
      kvd::ObjectEvent{EVENT_STEP, EVENT_STEP_END, CompiledGame_FindCodeIndex("ksl_Object_obj_physics_box_Step_2")},
      kvd::ObjectEvent{EVENT_COLLISION, 1, CompiledGame_FindCodeIndex("ksl_Object_obj_physics_box_Collision_1")}};
  d.objects = std::vector<std::optional<kvd::Object>>{box, PhysicsBox("obj_physics_floor", 32, 4, 0)};
  kvd::Room room;
  room.name = "rm_physics";
  room.width = 64;
  room.height = 128;
  room.physics = true;
  room.gravityX = 0;
  room.gravityY = 10;
  room.pixelsToMetres = 0.1f;
  kvd::RoomInstance placedBox;
  placedBox.id = 100001;
  placedBox.x = 32;
  placedBox.y = 20;
  kvd::RoomInstance placedFloor;
  placedFloor.id = 100002;
  placedFloor.object = 1;
  placedFloor.x = 32;
  placedFloor.y = 100;
  room.instances = {placedBox, placedFloor};
  d.rooms = std::vector<std::optional<kvd::Room>>{room};
  const std::string data = (dir / "data.kvd").string();
  ASSERT_TRUE(kvd::WriteFile(data, kvd::Build(d)));
  const std::string log = (dir / "run.log").string();
  EXPECT_EXIT(kvrun_child::Run({"-game", data, "-testframes", "120", "-output", log, "-debugoutput", log},
                               (dir / "home").string()),
              ::testing::ExitedWithCode(0), "");
  std::ifstream logIn(log);
  const std::string logText((std::istreambuf_iterator<char>(logIn)), {});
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

}  // namespace
