// A whole run of kvrun in a room without layers: the room draw pass merges the automatically drawn
// particle systems with the instances by depth. One red disk particle of long life sits at
// (100, 100) over the probe's blue 16 x 16 sprite at (92, 92); the system's depth is -10 (drawn
// after the probe at depth 0) until the probe's third Step sets it to 10 (drawn before it). The
// probe's Draw GUI event reads back the frame's pixel at the centre and at (100, 124), on the disk
// beside the sprite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tests/support/TestPng.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

namespace {

std::string g_DepthRecord;  // set by the test before the run (the forked child keeps it)
double g_DepthSystem = -1;
int32_t g_DepthFrame = 0;

// A built-in called by its name at run time: this program's other tests load data files without
// the particle built-ins, so its compiled code names none of them.
double Builtin(const char* name, std::vector<double> numbers) {
  int32_t id = -1;
  if (!Function_FindByName(name, &id)) return -1;
  std::vector<RValue> args(numbers.size());
  for (size_t i = 0; i < numbers.size(); ++i) RValue_StoreWholeReal(&args[i], numbers[i], KIND_NUMBER);
  RValue result{};
  RValue_InitUndefined(&result);
  KVC_CallBuiltinArray(nullptr, nullptr, &result, int32_t(args.size()), id, args.data());
  const double number = RValue_Kind(&result) == KIND_NUMBER ? result.real : -1;
  RValue_FreeIfRef(&result);
  return number;
}

// "R", "G", "B" or "-" for the channel above half, if one alone is.
std::string Colour(uint32_t abgr) {
  const bool r = (abgr & 0xFF) > 127, g = ((abgr >> 8) & 0xFF) > 127, b = ((abgr >> 16) & 0xFF) > 127;
  return r && !g && !b ? "R" : g && !r && !b ? "G" : b && !r && !g ? "B" : "-";
}

}  // namespace

KV_OBJECT_EVENT(obj_part_depth_probe, Create, 0) {
  g_DepthSystem = Builtin("part_system_create", {});
  Builtin("part_system_depth", {g_DepthSystem, -10});
  const double type = Builtin("part_type_create", {});
  Builtin("part_type_shape", {type, 1});
  Builtin("part_type_life", {type, 1000, 1000});
  Builtin("part_type_color1", {type, 0x0000FF});
  Builtin("part_particles_create", {g_DepthSystem, 100, 100, type, 1});
}

KV_OBJECT_EVENT(obj_part_depth_probe, Step, 0) {
  if (++g_DepthFrame == 3) Builtin("part_system_depth", {g_DepthSystem, 10});
}

KV_OBJECT_EVENT(obj_part_depth_probe, Draw, 64) {
  std::ofstream(g_DepthRecord, std::ios::app)
      << g_DepthFrame << " " << Colour(uint32_t(Builtin("draw_getpixel_ext", {100, 100})))
      << Colour(uint32_t(Builtin("draw_getpixel_ext", {100, 124}))) << "\n";
}

namespace {

TEST(ParticleDepthRunTest, ARoomWithoutLayersDrawsTheSystemAtItsDepthAmongTheInstances) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder run("kv_particle_depth_run");
  g_DepthRecord = (run.dir / "record.txt").string();
  std::vector<uint8_t> blue(16 * 16 * 4, 0);
  for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = 255, blue[i + 3] = 255;
  test_png::Write(run.dir / "blue.png", 16, 16, blue);
  kvd::DataFile d;
  ASSERT_TRUE(kvrun_child::LoadGame(run, R"({
    "header": {"gameName": "partdepth", "windowWidth": 200, "windowHeight": 200, "roomOrder": [0],
               "layoutGeneration": 1, "lastInstanceId": 100010},
    "sprites": [{"name": "spr_blue", "frames": ["blue.png"]}],
    "rooms": [{"name": "rm_part_depth", "width": 200, "height": 200, "backgroundColour": 0,
               "instances": [{"object": 0, "id": 100001, "x": 92, "y": 92}]}]})",
                                    &d));
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  kvd::Object probe;
  probe.name = "obj_part_depth_probe";
  probe.sprite = 0;
  probe.events = {
      kvd::ObjectEvent{EVENT_CREATE, 0, CompiledGame_FindCodeIndex("ksl_Object_obj_part_depth_probe_Create_0")},
      kvd::ObjectEvent{EVENT_STEP, EVENT_STEP_NORMAL, CompiledGame_FindCodeIndex("ksl_Object_obj_part_depth_probe_Step_0")},
      kvd::ObjectEvent{EVENT_DRAW, 64, CompiledGame_FindCodeIndex("ksl_Object_obj_part_depth_probe_Draw_64")}};
  d.objects = std::vector<std::optional<kvd::Object>>{probe};
  ASSERT_TRUE(kvrun_child::PackGame(run, d));
  EXPECT_EXIT(kvrun_child::Run(run.Args(5), run.Home()), ::testing::ExitedWithCode(0), "");
  // Over the sprite, then under it; beside the sprite the disk shows either way.
  EXPECT_EQ(kvrun_child::ReadText(g_DepthRecord), "1 RR\n2 RR\n3 BR\n4 BR\n5 BR\n") << kvrun_child::ReadText(run.Log());
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

}  // namespace
