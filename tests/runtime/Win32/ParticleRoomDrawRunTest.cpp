// Whole runs of kvrun in which the room draw pass itself draws a particle system that sits on the
// room's layer "Parts" (nothing calls part_system_drawit): one disk particle of long life at
// (100, 100) on black. The probe's Draw GUI event reads back the frame's pixel at the centre and
// at (72, 72), inside the disk's 64 x 64 image but outside the disk.
// - The pass draws the system until the probe hides the layer in frame 3.
// - The data file's "pt_shape_disk" image (a green square) replaces the built-in disk.
// (Rooms without layers: tests/runtime/Files/Particle/ParticleDepthRunTest.cpp.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tests/support/TestPng.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_FUNCTION(draw_getpixel_ext);
KV_FUNCTION(layer_set_visible);
KV_FUNCTION(part_system_create_layer);
KV_FUNCTION(part_type_create);
KV_FUNCTION(part_type_shape);
KV_FUNCTION(part_type_life);
KV_FUNCTION(part_type_color1);
KV_FUNCTION(part_particles_create);
KV_FUNCTION(part_particles_count);

namespace {

// Set by the test before the run (the forked child keeps them).
double g_Colour = 0;
std::string g_Record;

double g_System = -1;
int32_t g_Frame = 0;

// The pixel's colour as "r g b", each channel 0 or 1 by halves: enough to tell red, green, blue
// and black apart under filtering.
std::string Channels(uint32_t abgr) {
  std::string out;
  for (int32_t shift : {0, 8, 16}) out += std::string(out.empty() ? "" : " ") + (((abgr >> shift) & 0xFF) > 127 ? "1" : "0");
  return out;
}

}  // namespace

KV_OBJECT_EVENT(obj_part_room_probe, Create, 0) {
  g_System = ksl.Call(f_part_system_create_layer, "Parts", false).Real();
  const double type = ksl.Call(f_part_type_create).Real();
  ksl.Call(f_part_type_shape, type, 1);
  ksl.Call(f_part_type_life, type, 1000, 1000);
  ksl.Call(f_part_type_color1, type, g_Colour);
  ksl.Call(f_part_particles_create, g_System, 100, 100, type, 1);
}

KV_OBJECT_EVENT(obj_part_room_probe, Step, 0) {
  if (++g_Frame == 3) ksl.Call(f_layer_set_visible, "Parts", false);
}

KV_OBJECT_EVENT(obj_part_room_probe, Draw, 64) {
  const uint32_t centre = uint32_t(ksl.Call(f_draw_getpixel_ext, 100, 100).Real());
  const uint32_t corner = uint32_t(ksl.Call(f_draw_getpixel_ext, 72, 72).Real());
  std::ofstream(g_Record, std::ios::app) << "frame " << g_Frame << " count "
                                         << int32_t(ksl.Call(f_part_particles_count, g_System).Real()) << " centre "
                                         << Channels(centre) << " corner " << Channels(corner) << "\n";
}

namespace {

std::vector<uint8_t> Square(int size, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgba(size_t(size) * size * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = r, rgba[i + 1] = g, rgba[i + 2] = b, rgba[i + 3] = 255;
  return rgba;
}

// Packs the probe's game and runs it for five frames; answers the record's lines.
std::vector<std::string> RunProbe(const kvrun_child::RunFolder& run, const std::string& manifestKeys) {
  g_Record = (run.dir / "record.txt").string();
  test_png::Write(run.dir / "green.png", 64, 64, Square(64, 0, 255, 0));
  kvd::DataFile d;
  EXPECT_TRUE(kvrun_child::LoadGame(run, R"({
    "header": {"gameName": "partroomdraw", "windowWidth": 200, "windowHeight": 200, "roomOrder": [0],
               "lastInstanceId": 100010},
    "rooms": [{"name": "rm_part_room", "width": 200, "height": 200, "backgroundColour": 0,
               "instances": [{"object": 0, "id": 100001, "x": 0, "y": 0}],
               "layers": [{"name": "Instances", "id": 1, "type": "instances", "depth": 0, "instances": [100001]},
                          {"name": "Parts", "id": 2, "type": "instances", "depth": -100, "instances": []}]}])" +
                                                manifestKeys + "}",
                                  &d));
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  kvd::Object probe;
  probe.name = "obj_part_room_probe";
  probe.events = {
      kvd::ObjectEvent{EVENT_CREATE, 0, CompiledGame_FindCodeIndex("ksl_Object_obj_part_room_probe_Create_0")},
      kvd::ObjectEvent{EVENT_STEP, EVENT_STEP_NORMAL, CompiledGame_FindCodeIndex("ksl_Object_obj_part_room_probe_Step_0")},
      kvd::ObjectEvent{EVENT_DRAW, 64, CompiledGame_FindCodeIndex("ksl_Object_obj_part_room_probe_Draw_64")}};
  d.objects = std::vector<std::optional<kvd::Object>>{probe};
  EXPECT_TRUE(kvrun_child::PackGame(run, d));
  EXPECT_EXIT(kvrun_child::Run(run.Args(5), run.Home()), ::testing::ExitedWithCode(0), "");
  std::ifstream in(g_Record);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ParticleRoomDrawRunTest, ASystemOnARoomLayerIsDrawnByTheRoomPassUntilTheLayerIsHidden) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder run("kv_particle_room_layer");
  g_Colour = 0x0000FF;  // red
  const std::vector<std::string> lines = RunProbe(run, "");
  const std::vector<std::string> expected = {
      "frame 1 count 1 centre 1 0 0 corner 0 0 0", "frame 2 count 1 centre 1 0 0 corner 0 0 0",
      "frame 3 count 1 centre 0 0 0 corner 0 0 0", "frame 4 count 1 centre 0 0 0 corner 0 0 0",
      "frame 5 count 1 centre 0 0 0 corner 0 0 0"};
  EXPECT_EQ(lines, expected) << kvrun_child::ReadText(run.Log());
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

TEST(ParticleRoomDrawRunTest, TheDataFilesShapeImageReplacesTheBuiltInDisk) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder run("kv_particle_room_image");
  g_Colour = 0xFFFFFF;  // white: the image's own colour shows
  const std::vector<std::string> lines =
      RunProbe(run, R"(, "embeddedImages": [{"name": "pt_shape_disk", "image": "green.png"}])");
  ASSERT_GE(lines.size(), 2u) << kvrun_child::ReadText(run.Log());
  // The square fills the corner that the round built-in disk leaves empty.
  EXPECT_EQ(lines[1], "frame 2 count 1 centre 0 1 0 corner 0 1 0") << kvrun_child::ReadText(run.Log());
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

}  // namespace
