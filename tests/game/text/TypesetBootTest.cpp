// The run on the default data: the title's Create event runs the boot, which registers the six
// game fonts from the description files beside the data file; "fnt_main" is the default, and
// every glyph maps into its font's page.
#include <gtest/gtest.h>

#include "tests/game/text/TypesetTestSupport.h"

KV_DECLARE_SCRIPT(typeset);

namespace game_test {
namespace {

// The width the text engine lays `text` out at, in the default font.
double LaidOutWidth(const char* text) {
  const ksl::Value element = CallScript(ksl_Script_typeset, {text});
  ksl::Context on(element.Object(), g_GlobalObject);
  return on.CallMethod(CallBuiltin("variable_struct_get", {element, "get_width"})).Real();
}

TEST(TypesetBoot, TheBootRegistersTheSixGameFontsFromTheirDescriptionFiles) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  GameRun run;
  run.Frames(3);
  ASSERT_TRUE(run.Running());
  EXPECT_TRUE(run.ScriptErrors().empty()) << ::testing::PrintToString(run.ScriptErrors());
  EXPECT_STREQ(run.Global("__typeset_default_font").Text(), "fnt_main");
  const ksl::Value fonts = run.Global("__typeset_font_data");
  EXPECT_EQ(CallBuiltin("ds_map_size", {fonts}).Int(), 6);
  for (const char* font : {"fnt_main", "fnt_huge", "fnt_dialog", "fnt_cutscene", "fnt_main_jp", "fnt_dialog_jp"}) {
    const ksl::Value record = CallBuiltin("ds_map_find_value", {fonts, font});
    ASSERT_EQ(record.Kind(), uint32_t(KIND_STRUCT)) << font;
    EXPECT_STREQ(CallBuiltin("variable_struct_get", {record, "type"}).Text(), "standard") << font;
    // The rendered ASCII set, space and "?" included: dense, so in the array form.
    EXPECT_FALSE(CallBuiltin("variable_struct_get", {record, "glyphs_array"}).IsUndefined()) << font;
    for (const char* c : {" ", "?", "A"}) {
      EXPECT_TRUE(CallScript(ksl_Script_typeset_font_has_character, {font, c}).Truth()) << font << " " << c;
    }
  }
  // Glyph 65 of fnt_main: its box lies inside the font's page and is its width and height there.
  double uv[4];
  for (int32_t k = 0; k < 4; ++k) uv[k] = CallScript(ksl_Script_typeset_glyph_get, {"fnt_main", "A", 8 + k}).Real();
  const ksl::Value texture = CallScript(ksl_Script_typeset_glyph_get, {"fnt_main", "A", 7});
  EXPECT_TRUE(texture == CallBuiltin("font_get_texture", {0}));
  const double tw = CallBuiltin("texture_get_texel_width", {texture}).Real();
  const double th = CallBuiltin("texture_get_texel_height", {texture}).Real();
  const double w = CallScript(ksl_Script_typeset_glyph_get, {"fnt_main", "A", 2}).Real();
  const double h = CallScript(ksl_Script_typeset_glyph_get, {"fnt_main", "A", 3}).Real();
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  EXPECT_GE(uv[0], 0);
  EXPECT_GE(uv[1], 0);
  EXPECT_LE(uv[2], 1);
  EXPECT_LE(uv[3], 1);
  EXPECT_NEAR((uv[2] - uv[0]) / tw, w, 1e-3);
  EXPECT_NEAR((uv[3] - uv[1]) / th, h, 1e-3);
  EXPECT_EQ(CallScript(ksl_Script_typeset_glyph_get, {"fnt_main", "A", 1}).Real(), 65);
  // A space keeps the words of a caption apart: "A b" is wider than "Ab" by the space's advance.
  const double space = CallScript(ksl_Script_typeset_glyph_get, {"fnt_main", " ", 6}).Real();
  EXPECT_GT(space, 0);
  EXPECT_NEAR(LaidOutWidth("A b") - LaidOutWidth("Ab"), space, 1.0);
}

}  // namespace
}  // namespace game_test
