// A whole run that lays text out and draws it: kvrun on a data file made by the builder, with
// the standard text shader from the default data's sources and a sheet font whose glyph cells
// alone are opaque. The object's Step event registers the font from its description file, builds
// the model of "AB" and draws it at (10,10) with shader 1, then reads pixels back and writes them
// into the save area.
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
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;

KV_DECLARE_SCRIPT(typeset_font_add);
KV_GLOBAL(text_run_font_ready);

namespace {

// Points inside A, inside B, between them, beside the text and above it.
constexpr game_test::RunPoint kPoints[5] = {{12, 15}, {19, 15}, {16, 15}, {40, 30}, {12, 5}};

}  // namespace

// The run's Step event, under an entry name that sorts after every function of the game: the
// default data names the game's functions by position, and the other tests of this program run it.
static void TestStep_obj_text_run_body(ksl::Context& ksl);
static void TestStep_obj_text_run(KVObjectBase* self, KVObjectBase* other) {
  ksl::Context ksl(self, other);
  TestStep_obj_text_run_body(ksl);
}
KV_REGISTER_COMPILED("ksl_~test_obj_text_run_Step_0", TestStep_obj_text_run);
static void TestStep_obj_text_run_body(ksl::Context& ksl) {
  if (!ksl.global[v_text_run_font_ready].Get().Truth()) {
    ksl.Call(ksl_Script_typeset_font_add, "fnt_run", "fnt_run.kv");
    ksl.global[v_text_run_font_ready] = true;
  }
  game_test::DrawTextAndReadBack(ksl, "AB", "fnt_run", 1, kPoints, int32_t(std::size(kPoints)));
}

namespace {

using kvrun_child::ReadText;
using kvrun_child::WriteText;

const std::string kShaders = test_paths::Source("data/shaders/");

kvd::DataFile RunData() {
  kvd::DataFile d;
  d.header.gameName = "typesetrun";
  d.header.windowWidth = 64;
  d.header.windowHeight = 48;
  d.header.roomOrder = {0};
  // The sheet: opaque white in the cells of A (4..9) and B (12..16), clear elsewhere.
  kvd::Font f;
  f.name = f.face = "fnt_run";
  f.sheetWidth = 32;
  f.sheetHeight = 16;
  f.sheetRgba.assign(size_t(f.sheetWidth) * f.sheetHeight * 4, 0);
  for (int32_t y = 0; y < 10; ++y) {
    for (int32_t x = 0; x < f.sheetWidth; ++x) {
      if ((x >= 4 && x < 10) || (x >= 12 && x < 17)) {
        for (int32_t c = 0; c < 4; ++c) f.sheetRgba[(size_t(y) * f.sheetWidth + x) * 4 + c] = 255;
      }
    }
  }
  f.glyphs = {{32, 0, 0, 4, 10, 5, 0, {}}, {65, 4, 0, 6, 10, 7, 0, {}}, {66, 12, 0, 5, 10, 6, 0, {}}};
  f.first = 32;
  f.last = 66;
  d.fonts = std::vector<std::optional<kvd::Font>>{f};
  kvd::Shader text{"sh_text", ReadText(kShaders + "text.vsh"), ReadText(kShaders + "text.fsh"),
                   {"in_Position", "in_Colour", "in_Colour2", "in_Normal", "in_TextureCoord"}};
  d.shaders = std::vector<std::optional<kvd::Shader>>{text, text};  // every slot a program, so the text shader keeps handle 1
  kvrun_child::PlaceObjectInRoom(&d, "obj_text_run", EVENT_STEP, EVENT_STEP_NORMAL, "ksl_~test_obj_text_run_Step_0",
                                 "rm_text_run", 64, 48);
  return d;
}

void RunAndCheck(const std::vector<std::string>& extra) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path dir = test_folder::Path("kv_typeset_run");
  fs::remove_all(dir);
  fs::create_directories(dir);
  WriteText(dir / "fnt_run.kv",
            game_test::ObjectLayout({{32, 0, 0, 4, 10, 0, 5}, {65, 4, 0, 6, 10, 0, 7}, {66, 12, 0, 5, 10, 0, 6}}));
  const std::string data = (dir / "data.kvd").string();
  ASSERT_TRUE(kvd::WriteFile(data, kvd::Build(RunData())));
  const std::string log = (dir / "run.log").string();
  std::vector<std::string> args = {"-game", data, "-testframes", "2", "-output", log, "-debugoutput", log};
  args.insert(args.end(), extra.begin(), extra.end());
  EXPECT_EXIT(kvrun_child::Run(args, (dir / "home").string()),
              ::testing::ExitedWithCode(0), "");
  const std::string pixels = ReadText(dir / "home" / "typesetrun" / "pixels.txt");
  // A at 10..15 and B at 17..21, rows 10..19: white; the gap, the side and above: the clear.
  const std::string white = std::to_string(0xFFFFFFFFu), black = std::to_string(0xFF000000u);
  EXPECT_EQ(pixels, white + " " + white + " " + black + " " + black + " " + black + " ") << ReadText(log);
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(TypesetModelRun, KvrunDrawsTheTextsGlyphsWithTheTextShaderWhereTheModelPutsThem) { RunAndCheck({}); }

// The same run drawing into a real window.
TEST(TypesetModelRun, TheTextDrawsInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  RunAndCheck({"-inawindow"});
}

}  // namespace
