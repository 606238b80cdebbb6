// kvrun on the default data, off-screen for two frames: after the first frame a scene lays out
// "[c_red][fa_center]A[spr_icon_atk_sm]B" in the game's default font, centred in a 200-pixel
// surface, draws it with the text shader and reads it back. The glyph A shows the colour of
// c_red inside its box, the in-line sprite shows the pixels that drawing the sprite tinted red
// gives at the same place, and nothing is drawn outside the centred line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/text/TypesetGenerator.h"
#include "game/text/TypesetGlyphs.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Win32/ProgramEntry.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/text/TypesetRunDrawing.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestDisplay.h"

// Renders the scene in a child process and judges it in the parent. RunAndCheck starts RunScene as
// a gtest death test, and RunScene wraps the frame hook so that DrawMarkupScene runs once, after
// the game's own first frame. The child's variables are lost when it exits, so its pixel counts
// come back through markup.txt, whose wording the writer and the sscanf in RunAndCheck have to
// share. The expected places are worked out from the font's glyph records and the sprite's size at
// run time, not from fixed coordinates.
KV_DECLARE_SCRIPT(__typeset_class_model);
KV_DECLARE_SCRIPT(__typeset_model_draw);
KV_GLOBAL(__typeset_default_font);
KV_GLOBAL(__typeset_font_data);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(sprite_get_height);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_free);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(surface_getpixel_ext);
KV_FUNCTION(draw_clear);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(shader_set);
KV_FUNCTION(shader_reset);
KV_FUNCTION(shader_get_uniform);
KV_FUNCTION(shader_set_uniform_f);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);

namespace game_test {
namespace {

constexpr const char* kIcon = "spr_icon_atk_sm";
constexpr uint32_t kRed = 0x3260EA;  // c_red
constexpr int32_t kWidth = 200, kHeight = 40, kTop = 4;

// The mask drops the top byte, so values compare as plain 24-bit colours and an untouched black
// pixel reads 0.
uint32_t Pixel(ksl::Context& ksl, const ksl::Value& surface, int32_t x, int32_t y) {
  return uint32_t(ksl.Call(f_surface_getpixel_ext, surface, x, y).Real()) & 0xFFFFFFu;
}

// Lays the markup out, draws it at the middle of a 200-wide surface, and writes what the pixels
// show where the centred line puts A, the sprite and nothing.
void DrawMarkupScene() {
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  const ksl::Value font = ksl.global[v___typeset_default_font];
  const ksl::Value record = ksl.Call(f_ds_map_find_value, ksl.global[v___typeset_font_data].Get(), font);
  // Looks the glyph up again at each call and reads one slot of its record as a number.
  auto slot = [&](double code, int32_t s) { return typeset::Element(typeset::FindGlyph(ksl, record, code), s).Real(); };
  const double lineHeight = slot(32, typeset::kGlyphHeight);
  const ksl::Value icon = ksl.Call(f_asset_get_index, kIcon);
  const double iconW = ksl.Call(f_sprite_get_width, icon).Real(), iconH = ksl.Call(f_sprite_get_height, icon).Real();
  const double advanceA = slot('A', typeset::kGlyphAdvance), width = advanceA + iconW + slot('B', typeset::kGlyphAdvance);
  const double left = kWidth / 2 - typeset::Div2(width);
  // The taller of text and sprite sets the line's middle, and both the glyph and the sprite hang
  // half their own height above it.
  const double centre = typeset::Div2(std::max(lineHeight, iconH));
  const int32_t aLeft = int32_t(left + slot('A', typeset::kGlyphXOffset));
  const int32_t aTop = int32_t(kTop + centre + slot('A', typeset::kGlyphYOffset) - typeset::Div2(lineHeight));
  const int32_t aRight = aLeft + int32_t(slot('A', typeset::kGlyphWidth));
  const int32_t aBottom = aTop + int32_t(slot('A', typeset::kGlyphHeight));
  const int32_t iconLeft = int32_t(left + advanceA), iconTop = int32_t(kTop + centre - typeset::Div2(iconH));

  const ksl::Value scene = ksl.Call(f_surface_create, kWidth, kHeight);
  ksl.Call(f_surface_set_target, scene);
  ksl.Call(f_draw_clear, 0x000000);
  ksl.Call(f_shader_set, 1);
  // The uniforms are set while shader 1 is the current one, which is why the shader is set and
  // reset around them.
  ksl.Call(f_shader_set_uniform_f, ksl.Call(f_shader_get_uniform, 1, "u_vColourBlend"), 1, 1, 1, 1);
  ksl.Call(f_shader_set_uniform_f, ksl.Call(f_shader_get_uniform, 1, "u_vFog"), 0, 0, 0, 0);
  ksl.Call(f_shader_reset);
  ksl::Value element = RunElement((std::string("[c_red][fa_center]A[") + kIcon + "]B").c_str(), font.Text(), kWidth);
  const ksl::Value model = ksl.Call(ksl_Script___typeset_class_model, element, "markup_run");
  {
    // Centred text is laid out around its origin, so the model is drawn at x = 100 rather than at
    // the line's left edge. The values stay in named variables because the script receives
    // pointers to them.
    ksl::Value x = kWidth / 2, y = kTop, result;
    RValue* draw[3] = {x.Raw(), y.Raw(), element.Raw()};
    ksl_Script___typeset_model_draw(model.Object(), g_GlobalObject, result.Raw(), 3, draw);
  }
  ksl.Call(f_surface_reset_target);
  // The sprite alone, tinted as the text tints it.
  const ksl::Value reference = ksl.Call(f_surface_create, 32, 32);
  ksl.Call(f_surface_set_target, reference);
  ksl.Call(f_draw_clear, 0x000000);
  // The margin of 8 must match the offset in the comparison loop below, and on a 32 x 32 surface
  // it leaves 24 pixels each way for the sprite.
  ksl.Call(f_draw_sprite_ext, icon, 0, 8, 8, 1, 1, 0, double(kRed), 1);
  ksl.Call(f_surface_reset_target);

  int32_t redInA = 0, outside = 0, iconSame = 0, iconShown = 0;
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const uint32_t p = Pixel(ksl, scene, x, y);
      const bool inA = x >= aLeft && x < aRight && y >= aTop && y < aBottom;
      // Only an exact match counts, so an edge pixel blended with the black background is not
      // taken for red. This is why the parent asks for more than zero and not for a full box.
      if (inA && p == kRed) ++redInA;
      // Outside is judged by column alone: left of the line's start, or at or past its end.
      if (p != 0 && (x < int32_t(left) || x >= int32_t(left + width))) ++outside;
    }
  }
  for (int32_t dy = 0; dy < int32_t(iconH); ++dy) {
    for (int32_t dx = 0; dx < int32_t(iconW); ++dx) {
      const uint32_t want = Pixel(ksl, reference, 8 + dx, 8 + dy);
      if (want != 0) ++iconShown;
      // Pixels that are black in the reference are skipped, so the two counts cover only what the
      // sprite visibly draws.
      if (want != 0 && Pixel(ksl, scene, iconLeft + dx, iconTop + dy) == want) ++iconSame;
    }
  }
  ksl.Call(f_surface_free, scene);
  ksl.Call(f_surface_free, reference);
  // The parent parses this text by its exact words and line breaks, so a change here needs the
  // same change in the sscanf format.
  const std::string report = "red in A " + std::to_string(redInA) + "\noutside " + std::to_string(outside) +
                             "\nsprite " + std::to_string(iconSame) + " of " + std::to_string(iconShown) + "\n";
  const ksl::Value file = ksl.Call(f_file_text_open_write, "markup.txt");
  ksl.Call(f_file_text_write_string, file, report.c_str());
  ksl.Call(f_file_text_close, file);
}

// Kept at namespace scope because the hook is a plain function pointer, and the lambda put in its
// place can capture nothing.
void (*g_GameFrame)() = nullptr;

[[noreturn]] void RunScene(const kvrun_child::RunFolder& folder, const std::vector<std::string>& extra) {
  g_GameFrame = g_FrameTickHooks.frame;
  // The earlier hook runs first, so the game has had its frame before the scene reads the default
  // font. The static flag keeps the second frame from drawing and writing the report again.
  g_FrameTickHooks.frame = [] {
    static bool drawn = false;
    if (g_GameFrame) g_GameFrame();
    if (!drawn) DrawMarkupScene();
    drawn = true;
  };
  std::vector<std::string> args = {"-game", DefaultDataFile(), "-testframes", "2", "-output", folder.Log(),
                                   "-debugoutput", folder.Log()};
  args.insert(args.end(), extra.begin(), extra.end());
  kvrun_child::Run(args, folder.Home());
}

// The threadsafe style starts the test binary afresh and runs the same test up to EXPECT_EXIT, so
// the lines before it run in the child as well as in the parent.
void RunAndCheck(const std::vector<std::string>& extra) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder folder("kv_typeset_markup");
  EXPECT_EXIT(RunScene(folder, extra), ::testing::ExitedWithCode(0), "");
  const std::string report = kvrun_child::ReadText(std::filesystem::path(folder.Home()) / "kvdice" / "markup.txt");
  // A missing or shortened report converts fewer than four numbers, and the assertion then prints
  // the report and the child's log.
  int redInA = -1, outside = -1, same = -1, shown = -1;
  ASSERT_EQ(std::sscanf(report.c_str(), "red in A %d\noutside %d\nsprite %d of %d", &redInA, &outside, &same, &shown), 4)
      << report << kvrun_child::ReadText(folder.Log());
  EXPECT_GT(redInA, 0) << "A is drawn in c_red inside its centred box";
  EXPECT_EQ(outside, 0) << "nothing drawn outside the centred line";
  // Without this check a sprite that drew nothing would pass the next one as 0 of 0.
  EXPECT_GT(shown, 0);
  EXPECT_EQ(same, shown) << "the sprite's pixels at its centred place";
  // After a failure the folder stays on disk with its log and report.
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(folder.dir);
}

TEST(TypesetMarkupRun, KvrunDrawsCentredColouredMarkupWithItsInlineSprite) { RunAndCheck({}); }

// The display object is declared first so that it outlives the whole child run.
TEST(TypesetMarkupRun, TheMarkupDrawsInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  RunAndCheck({"-inawindow"});
}

}  // namespace
}  // namespace game_test
