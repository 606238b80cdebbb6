// A whole run of layer effects, vector sprites and the debug overlay: kvrun on a 64 x 64 room whose
// back layer fills navy, whose asset layer carries a single-layer filter ("fx_invert", a FEDS
// definition with a float parameter, drawn with its shader) over a green 16 x 16 sprite at (0, 40),
// and whose instance layer holds a probe drawn with a yellow vector sprite at (40, 40); again with
// the filter over everything below (an effect layer, or the asset layer named for a filter). The
// probe's Create event turns the debug overlay on. After the fifth present the frame target is
// read back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Platform/MemoryManager.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tests/support/KvrunFrameShot.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"
#include "tests/support/TestVectorData.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_FUNCTION(show_debug_overlay);

KV_OBJECT_EVENT(obj_fx_probe, Create, 0) { ksl.Call(f_show_debug_overlay, true); }

// The overlay spans 66.7 ms across the room's 64 pixels, so a frame of this tiny room would fill
// less than one: the step holds the frame for 5 ms, which gives the timing bars several pixels.
KV_OBJECT_EVENT(obj_fx_probe, Step, 0) { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

namespace {

constexpr int kSize = 64;
constexpr int kShotPresent = 5;

std::string g_Shot;  // where the child writes the frame target
[[noreturn]] void RunReadingBack(const kvrun_child::RunFolder& run, const std::vector<std::string>& extra) {
  kvrun_child::ReadFrameAfterPresent({g_Shot, kSize, kSize, kShotPresent});
  std::vector<std::string> args = run.Args(kShotPresent);
  args.insert(args.end(), extra.begin(), extra.end());
  kvrun_child::Run(args, run.Home());
}

constexpr const char* kVertex =
    "layout(location = 0) in vec3 in_Position;\n"
    "layout(location = 1) in vec4 in_Colour;\n"
    "layout(location = 4) in vec2 in_TextureCoord;\n"
    "uniform mat4 kw_Matrices[5];\n"
    "out vec2 v_Uv;\n"
    "void main() {\n"
    "  gl_Position = KV_CLIP(vec4(in_Position, 1.0) * kw_Matrices[4]);\n"
    "  v_Uv = in_TextureCoord;\n"
    "}\n";
// Inverts premultiplied colour by g_Amount; green shows 0.5 unless the surface is 64 x 64 and the
// camera sits at (0, 0), so the two built-in uniforms are checked in the picture.
constexpr const char* kPixel =
    "in vec2 v_Uv;\n"
    "uniform sampler2D kw_BaseTexture;\n"
    "uniform float g_Amount;\n"
    "uniform vec2 kw_pSurfaceDimensions;\n"
    "uniform vec2 kw_pCamOffset;\n"
    "out vec4 o_Colour;\n"
    "void main() {\n"
    "  vec4 c = texture(kw_BaseTexture, v_Uv);\n"
    "  vec3 inverted = mix(c.rgb, vec3(c.a) - c.rgb, g_Amount);\n"
    "  bool known = abs(kw_pSurfaceDimensions.x - 64.0) < 0.5 && abs(kw_pSurfaceDimensions.y - 64.0) < 0.5 &&\n"
    "               length(kw_pCamOffset) < 0.5;\n"
    "  o_Colour = vec4(inverted.r, known ? inverted.g : 0.5 * c.a, inverted.b, c.a);\n"
    "}\n";

struct Shot {
  std::vector<uint8_t> rgba;
  std::vector<int> At(int x, int y) const {
    const uint8_t* p = &rgba[size_t((y * kSize + x) * 4)];
    return {p[0], p[1], p[2]};
  }
};

// How the filter reaches the frame: on the asset layer only (its effect record, single-layer), as
// well through an effect layer between the asset layer and the back layer, or by the asset layer's
// name ("filter_invert": the definition "_filter_invert" and its shader "_filter_invert_shader",
// over everything drawn up to that layer). The last two invert the navy back layer too.
enum class Filter { kSingleLayer, kEffectLayer, kLayerName };

void RunAndCheck(const std::vector<std::string>& extra, Filter filter = Filter::kSingleLayer) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A folder per test: ctest runs the variants side by side.
  const kvrun_child::RunFolder run(std::string("kv_layer_effects_") +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  const fs::path& dir = run.dir;
  g_Shot = (dir / "frame.rgba").string();
  std::vector<uint8_t> green(16 * 16 * 4);
  for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = 255, green[i + 3] = 255;
  test_png::Write(dir / "green.png", 16, 16, green);
  vector_test::Shape square;
  square.rects = {{0, 0, 16, 16}};
  square.colour = 0xFF00FFFF;  // yellow, opaque
  const std::vector<uint8_t> art = vector_test::Build({square}, {{0, 1, 0}}, 16, 16);
  std::ofstream(dir / "art.kvs", std::ios::binary).write(reinterpret_cast<const char*>(art.data()), long(art.size()));
  kvrun_child::WriteText(dir / "invert.vsh", kVertex);
  kvrun_child::WriteText(dir / "invert.fsh", kPixel);
  const std::string assets =
      filter == Filter::kLayerName
          ? R"({"name": "filter_invert", "id": 2, "type": "assets", "depth": 100,)"
          : R"({"name": "Filtered", "id": 2, "type": "assets", "depth": 100, "effect": {"type": "fx_invert"},)";
  const std::string effectLayer =
      filter == Filter::kEffectLayer
          ? R"({"name": "Everything", "id": 4, "type": "effect", "depth": 150,
               "effect": {"type": "fx_invert", "properties": [{"type": 0, "name": "g_Amount", "value": "1"}]}},)"
          : "";
  const std::string amount = R"("parameters": [{"name": "g_Amount", "type": "float", "elements": 1, "default": 1.0}])";
  kvrun_child::WriteText(dir / "game.json", R"({
    "header": {"gameName": "layerfxrun", "windowWidth": 64, "windowHeight": 64, "roomOrder": [0]},
    "sprites": [{"name": "spr_green", "frames": ["green.png"]}, {"name": "spr_vector", "vector": "art.kvs"}],
    "shaders": [{"name": "fx_invert_shader", "vertex": "invert.vsh", "fragment": "invert.fsh",
                 "attributes": ["in_Position", "in_Colour", "in_TextureCoord"]},
                {"name": "_filter_invert_shader", "vertex": "invert.vsh", "fragment": "invert.fsh",
                 "attributes": ["in_Position", "in_Colour", "in_TextureCoord"]}],
    "effects": [{"name": "fx_invert", "json": {"name": "fx_invert", "type": "filter", )" + amount + R"(}},
                {"name": "_filter_invert", "json": {"name": "_filter_invert", "type": "filter", )" + amount + R"(}}],
    "rooms": [{"name": "rm_fx", "width": 64, "height": 64, "speed": 60, "backgroundColour": 0,
               "instances": [{"object": 0, "id": 100001, "x": 40, "y": 40}],
               "layers": [{"name": "Probe", "id": 1, "type": "instances", "depth": 0, "instances": [100001]},
                          )" + assets + R"( "sprites": [{"index": 0, "x": 0, "y": 40}]},
                          )" + effectLayer + R"(
                          {"name": "Back", "id": 3, "type": "background", "depth": 200,
                           "background": {"sprite": -1, "colour": )" +
                                               std::to_string(0xFF800000u) + R"(}}]}]})");
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest((dir / "game.json").string(), &d, &error)) << error;
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  kvd::Object probe;
  probe.name = "obj_fx_probe";
  probe.sprite = 1;
  probe.events = {kvd::ObjectEvent{EVENT_CREATE, 0, CompiledGame_FindCodeIndex("ksl_Object_obj_fx_probe_Create_0")},
                  kvd::ObjectEvent{EVENT_STEP, EVENT_STEP_NORMAL, CompiledGame_FindCodeIndex("ksl_Object_obj_fx_probe_Step_0")}};
  d.objects = std::vector<std::optional<kvd::Object>>{probe};
  d.header.lastInstanceId = 100010;
  ASSERT_TRUE(kvrun_child::PackGame(run, d));
  EXPECT_EXIT(RunReadingBack(run, extra), ::testing::ExitedWithCode(0), "");
  const std::string log = kvrun_child::ReadText(run.Log());
  Shot shot;
  const std::string bytes = test_files::ReadFile(g_Shot);
  shot.rgba.assign(bytes.begin(), bytes.end());
  ASSERT_EQ(shot.rgba.size(), size_t(kSize * kSize * 4)) << log;

  const std::vector<int> magenta{255, 0, 255};
  // The back layer's navy, inverted by the effect layer when there is one.
  const std::vector<int> navy =
      filter == Filter::kSingleLayer ? std::vector<int>{0, 0, 128} : std::vector<int>{255, 255, 127};
  EXPECT_EQ(shot.At(8, 48), magenta) << "the filtered layer: green inverted, the uniforms as the shader expects";
  EXPECT_EQ(shot.At(24, 48), navy) << "the layer below the filter is left as it was";
  const std::vector<int> vector = shot.At(48, 48);
  EXPECT_GE(vector[0], 250);
  EXPECT_GE(vector[1], 250);
  EXPECT_LE(vector[2], 2) << "the vector sprite's yellow square (its alpha byte is 254 by the colour rule)";
  EXPECT_EQ(shot.At(60, 48), navy) << "right of the vector square";
  // The overlay: white text with a black outline on the top rows, the timing bars on rows 10 to 19.
  int white = 0, black = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const std::vector<int> p = shot.At(x, y);
      white += p == std::vector<int>{255, 255, 255};
      black += p == std::vector<int>{0, 0, 0};
    }
  }
  EXPECT_GT(white, 10) << "the \"%dfps\" line";
  EXPECT_GT(black, 10) << "its outline";
  EXPECT_NE(shot.At(0, 18), navy) << "the frame's timing bar";
  EXPECT_EQ(shot.At(0, 24), navy) << "below the bars";
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(LayerEffectsRunTest, AFilteredLayerAVectorSpriteAndTheOverlayLineAreInTheFrame) { RunAndCheck({}); }

TEST(LayerEffectsRunTest, AnEffectLayerFiltersEverythingDrawnBelowIt) { RunAndCheck({}, Filter::kEffectLayer); }

TEST(LayerEffectsRunTest, ALayerNamedForAFilterGetsItsDefinitionAndShader) { RunAndCheck({}, Filter::kLayerName); }

TEST(LayerEffectsRunTest, TheSameFrameDrawsInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  RunAndCheck({"-inawindow"});
}

}  // namespace
