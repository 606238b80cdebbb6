// A whole run that draws distance-field text: kvrun on a data file made by the builder, with the
// distance-field shader from the default data's sources and an atlas sprite whose field is "far
// inside" (white) in the box of A alone and whose alpha is clear throughout. The object's Step
// event registers the font from its atlas description, builds the model of "A", draws it at
// (10,10), then reads pixels back into the save area.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "tests/game/text/TypesetRunDrawing.h"
#include "tests/game/text/TypesetTestSupport.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;

KV_GLOBAL(msdf_run_font_ready);
KV_FUNCTION(asset_get_index);

namespace {

// Inside A, beside the text, above it.
constexpr game_test::RunPoint kMsdfPoints[3] = {{12, 15}, {40, 30}, {12, 5}};
constexpr int32_t kMsdfShader = 2;

}  // namespace

// The run's Step event, under an entry name that sorts after every function of the game: the
// default data names the game's functions by position, and the other tests of this program run it.
static void TestStep_obj_msdf_run_body(ksl::Context& ksl);
static void TestStep_obj_msdf_run(KVObjectBase* self, KVObjectBase* other) {
  ksl::Context ksl(self, other);
  TestStep_obj_msdf_run_body(ksl);
}
KV_REGISTER_COMPILED("ksl_~test_obj_msdf_run_Step_0", TestStep_obj_msdf_run);
static void TestStep_obj_msdf_run_body(ksl::Context& ksl) {
  if (!ksl.global[v_msdf_run_font_ready].Get().Truth()) {
    ksl.Call(ksl_Script_typeset_font_add_msdf, "fnt_field", ksl.Call(f_asset_get_index, "spr_field"), "field.json");
    ksl.global[v_msdf_run_font_ready] = true;
  }
  game_test::DrawTextAndReadBack(ksl, "A", "fnt_field", kMsdfShader, kMsdfPoints, int32_t(std::size(kMsdfPoints)));
}

namespace {

using kvrun_child::ReadText;
using kvrun_child::WriteText;

const std::string kShaders = test_paths::Source("data/shaders/");
constexpr int32_t kFieldWidth = 32, kFieldHeight = 16;

// A's texel box is 4..10 x 0..10 (top-left origin); in the description's bottom-up atlas
// pixels, inset by one on every side, that is left 3, right 11, top 17, bottom 5.
const char* const kFieldDescription = R"({"atlas": {"size": 10, "distanceRange": 4}, "metrics": {"lineHeight": 1},
  "glyphs": [{"unicode": 32, "advance": 0.5},
             {"unicode": 65, "advance": 0.7, "planeBounds": {"left": 0, "top": 1},
              "atlasBounds": {"left": 3, "right": 11, "top": 17, "bottom": 5}}]})";

kvd::DataFile RunData() {
  kvd::DataFile d;
  d.header.gameName = "msdfrun";
  d.header.windowWidth = 64;
  d.header.windowHeight = 48;
  d.header.roomOrder = {0};
  // The field: every channel 1 (far inside) in A's box, 0 (far outside) elsewhere.
  kvd::Sprite field;
  field.name = "spr_field";
  field.width = kFieldWidth;
  field.height = kFieldHeight;
  std::vector<uint8_t> rgba(size_t(kFieldWidth) * kFieldHeight * 4, 0);
  for (int32_t y = 0; y < kFieldHeight; ++y) {
    for (int32_t x = 0; x < kFieldWidth; ++x) {
      uint8_t* p = &rgba[(size_t(y) * kFieldWidth + x) * 4];
      const uint8_t v = (x >= 4 && x < 10 && y < 10) ? 255 : 0;
      p[0] = p[1] = p[2] = v;
      p[3] = 0;  // a field's alpha is not read: drawn as plain texture, it would show nothing
    }
  }
  field.frames = {kvd::SpriteFrame{rgba}};
  d.sprites = std::vector<std::optional<kvd::Sprite>>{field};
  const std::vector<std::string> attributes = {"in_Position", "in_Colour", "in_Colour2", "in_Normal", "in_TextureCoord"};
  kvd::Shader text{"sh_text", ReadText(kShaders + "text.vsh"), ReadText(kShaders + "text.fsh"), attributes};
  kvd::Shader msdf{"sh_text_msdf", ReadText(kShaders + "text.vsh"), ReadText(kShaders + "text_msdf.fsh"), attributes};
  d.shaders = std::vector<std::optional<kvd::Shader>>{text, text, msdf};  // no empty slot, so the handles stay 1 and 2
  kvrun_child::PlaceObjectInRoom(&d, "obj_msdf_run", EVENT_STEP, EVENT_STEP_NORMAL, "ksl_~test_obj_msdf_run_Step_0",
                                 "rm_msdf_run", 64, 48);
  return d;
}

TEST(TypesetMsdfRun, KvrunDrawsDistanceFieldTextWhereTheFieldIsInside) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path dir = test_folder::Path("kv_typeset_msdf_run");
  fs::remove_all(dir);
  fs::create_directories(dir);
  WriteText(dir / "field.json", kFieldDescription);
  const std::string data = (dir / "data.kvd").string();
  ASSERT_TRUE(kvd::WriteFile(data, kvd::Build(RunData())));
  const std::string log = (dir / "run.log").string();
  const std::vector<std::string> args = {"-game", data, "-testframes", "2", "-output", log, "-debugoutput", log};
  EXPECT_EXIT(kvrun_child::Run(args, (dir / "home").string()), ::testing::ExitedWithCode(0), "");
  const std::string pixels = ReadText(dir / "home" / "msdfrun" / "pixels.txt");
  const std::string white = std::to_string(0xFFFFFFFFu), black = std::to_string(0xFF000000u);
  EXPECT_EQ(pixels, white + " " + black + " " + black + " ") << ReadText(log);
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
