// Whole runs of two room-draw paths. A room without layers draws its instances in one of three
// ways: with legacy tiles (or without instances) it merges them by depth, each instance at its own
// depth limited to 11000; with an automatically drawn particle system it merges instances and
// systems; otherwise it draws the instances in order. The last two leave the current draw depth
// at the backgrounds' 12000. Probes with a Draw event write the depth they are drawn at, room by
// room (a data file of the older layout, whose rooms get no automatic layers). And a background layer without a sprite fills the target through the layer's shader,
// textured with the blank texture: a shader that shows its texture coordinates paints a gradient.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Shell/ShellServices.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tests/support/TestPng.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_VARIABLE(room);
KV_FUNCTION(room_goto_next);
KV_FUNCTION(part_system_create);
KV_FUNCTION(layer_shader);
KV_FUNCTION(screen_save_part);

namespace {

constexpr int kRooms = 3;
std::string g_Dir;  // the test's folder (set again in the child, which runs the same body)
bool g_Drawn[kRooms] = {};

void Probe(ksl::Context&) {
  const int32_t room = ksl::BuiltInVariable(v_room).Int();
  if (room < 0 || room >= kRooms || g_Drawn[room]) return;
  if (std::FILE* f = std::fopen((g_Dir + "/depths.txt").c_str(), "a")) {
    std::fprintf(f, "%d %g\n", room, double(g_CurrentDepth));
    std::fclose(f);
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_ld_probe, Draw, 0) { Probe(ksl); }
KV_OBJECT_EVENT(obj_ld_deep, Draw, 0) { Probe(ksl); }
KV_OBJECT_EVENT(obj_ld_probe, Step, 0) {
  const int32_t room = ksl::BuiltInVariable(v_room).Int();
  if (room >= 0 && room < kRooms && !g_Drawn[room]) {
    // Drawn last frame (the Draw event ran after this Step): on to the next room.
    if (kvrun_child::ReadText(g_Dir + "/depths.txt").find(std::to_string(room) + " ") != std::string::npos) {
      g_Drawn[room] = true;
      if (room + 1 < kRooms) ksl.Call(f_room_goto_next);
    }
  }
}
KV_OBJECT_EVENT(obj_ld_particles, Create, 0) { ksl.Call(f_part_system_create); }

KV_OBJECT_EVENT(obj_ld_fill, Create, 0) { ksl.Call(f_layer_shader, "Back", 0); }
KV_OBJECT_EVENT(obj_ld_fill, Draw, 64) {
  static int frame = 0;
  if (++frame == 3) ksl.Call(f_screen_save_part, "frame.png", 0, 0, 64, 48);
}

namespace {

using kvrun_child::WriteText;

using kvrun_child::CodeEvent;
using kvrun_child::EventObject;

TEST(LegacyRoomDrawRunTest, EachWayOfARoomWithoutLayersDrawsItsInstancesAtItsOwnDepth) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder folder("kv_legacy_room_draw_run");
  g_Dir = folder.dir.string();
  std::vector<uint8_t> tile(8 * 8 * 4, 255);
  test_png::Write(folder.dir / "tile.png", 8, 8, tile);
  // The probe (depth 20) in every room; a deep probe (depth 15000) beside the tile.
  WriteText(folder.dir / "game.json", R"({
    "header": {"gameName": "legacyroomdraw", "layoutGeneration": 1, "windowWidth": 64, "windowHeight": 48, "roomOrder": [0, 1, 2]},
    "backgrounds": [{"name": "bg_tile", "image": "tile.png"}],
    "rooms": [{"name": "rm_tiles", "width": 64, "height": 48, "speed": 30,
               "instances": [{"object": 0, "id": 100001, "x": 0, "y": 0}, {"object": 1, "id": 100002, "x": 0, "y": 0}],
               "tiles": [{"x": 40, "y": 0, "background": 0, "sourceX": 0, "sourceY": 0, "width": 8, "height": 8,
                          "depth": 50, "id": 10000001}]},
              {"name": "rm_plain", "width": 64, "height": 48, "speed": 30,
               "instances": [{"object": 0, "id": 100003, "x": 0, "y": 0}]},
              {"name": "rm_particles", "width": 64, "height": 48, "speed": 30,
               "instances": [{"object": 0, "id": 100004, "x": 0, "y": 0}, {"object": 2, "id": 100005, "x": 0, "y": 0}]}]})");
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest((folder.dir / "game.json").string(), &d, &error)) << error;
  d.objects = std::vector<std::optional<kvd::Object>>{
      EventObject("obj_ld_probe", -1, 20,
             {CodeEvent(EVENT_STEP, 0, "ksl_Object_obj_ld_probe_Step_0"), CodeEvent(EVENT_DRAW, 0, "ksl_Object_obj_ld_probe_Draw_0")}),
      EventObject("obj_ld_deep", -1, 15000, {CodeEvent(EVENT_DRAW, 0, "ksl_Object_obj_ld_deep_Draw_0")}),
      EventObject("obj_ld_particles", -1, 0, {CodeEvent(EVENT_CREATE, 0, "ksl_Object_obj_ld_particles_Create_0")})};
  d.header.lastInstanceId = 100010;
  ASSERT_TRUE(kvd::WriteFile(folder.Data(), kvd::Build(d)));
  EXPECT_EXIT(kvrun_child::Run(folder.Args(12), folder.Home()), ::testing::ExitedWithCode(0), "");
  // Tiles: the deep probe first, each at its own depth (11000 at most). No tiles, no particles:
  // in order at 12000. Particles: merged with them, at 12000.
  EXPECT_EQ(kvrun_child::ReadText(folder.dir / "depths.txt"), "0 11000\n0 20\n1 12000\n2 12000\n")
      << kvrun_child::ReadText(folder.Log());
  if (!::testing::Test::HasFailure()) fs::remove_all(folder.dir);
}

// Shows the texture coordinates, through the texture: the blank texture is white.
constexpr const char* kCoordinatesVertexShader =
    "layout(location = 0) in vec3 in_Position;\n"
    "layout(location = 1) in vec4 in_Colour;\n"
    "layout(location = 4) in vec2 in_TextureCoord;\n"
    "uniform mat4 kw_Matrices[5];\n"
    "out vec2 v_TexCoord;\n"
    "void main() {\n"
    "  gl_Position = KV_CLIP(vec4(in_Position, 1.0) * kw_Matrices[4]);\n"
    "  v_TexCoord = in_TextureCoord;\n"
    "}\n";
constexpr const char* kCoordinatesPixelShader =
    "in vec2 v_TexCoord;\n"
    "uniform sampler2D kw_BaseTexture;\n"
    "out vec4 o_Colour;\n"
    "void main() { o_Colour = vec4(v_TexCoord, 0.0, 1.0) * texture(kw_BaseTexture, v_TexCoord); }\n";

TEST(LegacyRoomDrawRunTest, ABackgroundWithoutASpriteFillsThroughItsLayersShaderOnTheBlankTexture) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder folder("kv_background_fill_run");
  WriteText(folder.dir / "coords.vsh", kCoordinatesVertexShader);
  WriteText(folder.dir / "coords.fsh", kCoordinatesPixelShader);
  WriteText(folder.dir / "game.json", R"({
    "header": {"gameName": "backgroundfill", "windowWidth": 64, "windowHeight": 48, "roomOrder": [0]},
    "shaders": [{"name": "sh_coords", "vertex": "coords.vsh", "fragment": "coords.fsh",
                 "attributes": ["in_Position", "in_Colour", "in_TextureCoord"]}],
    "rooms": [{"name": "rm_fill", "width": 64, "height": 48, "speed": 30,
               "instances": [{"object": 0, "id": 100001, "x": 0, "y": 0}],
               "layers": [{"name": "Instances", "id": 1, "type": "instances", "depth": 0, "instances": [100001]},
                          {"name": "Back", "id": 2, "type": "background", "depth": 100,
                           "background": {"sprite": -1, "colour": 4278190335}}]}]})");
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest((folder.dir / "game.json").string(), &d, &error)) << error;
  d.objects = std::vector<std::optional<kvd::Object>>{
      EventObject("obj_ld_fill", -1, 0,
             {CodeEvent(EVENT_CREATE, 0, "ksl_Object_obj_ld_fill_Create_0"), CodeEvent(EVENT_DRAW, 64, "ksl_Object_obj_ld_fill_Draw_64")})};
  d.header.lastInstanceId = 100010;
  ASSERT_TRUE(kvd::WriteFile(folder.Data(), kvd::Build(d)));
  EXPECT_EXIT(kvrun_child::Run(folder.Args(5), folder.Home()), ::testing::ExitedWithCode(0), "");
  const std::string log = kvrun_child::ReadText(folder.Log());
  int w = 0, h = 0;
  const std::vector<uint8_t> shot = test_png::Read(folder.dir / "home" / "backgroundfill" / "frame.png", &w, &h);
  ASSERT_EQ(w, 64) << log;
  auto at = [&](int x, int y) { return &shot[size_t((y * w + x) * 4)]; };
  // Top right: u near 1, v near 0; bottom left: u near 0, v near 1 (not the red blend colour).
  EXPECT_GT(at(60, 3)[0], 200) << log;
  EXPECT_LT(at(60, 3)[1], 40) << log;
  EXPECT_LT(at(3, 44)[0], 40) << log;
  EXPECT_GT(at(3, 44)[1], 200) << log;
  if (!::testing::Test::HasFailure()) fs::remove_all(folder.dir);
}

}  // namespace
