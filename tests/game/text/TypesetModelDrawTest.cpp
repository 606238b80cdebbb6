// A model drawn for real on the default data: "AB" in the game's main font with the standard
// text shader, its pixels read back. Glyph coverage lies inside the text's box and nowhere else.
#include "tests/game/text/TypesetModelTestSupport.h"

namespace game_test {
namespace {

using TypesetModelDraw = TypesetModelTest;

// The shader's blend and fog as the element layer sends them for plain text.
void PlainTextUniforms() {
  CallBuiltin("shader_set", {1});
  CallBuiltin("shader_set_uniform_f", {CallBuiltin("shader_get_uniform", {1, "u_vColourBlend"}), 1, 1, 1, 1});
  CallBuiltin("shader_set_uniform_f", {CallBuiltin("shader_get_uniform", {1, "u_vFog"}), 0, 0, 0, 0});
  CallBuiltin("shader_reset", {});
}

TEST_F(TypesetModelDraw, TheMainFontsGlyphsCoverTheTextBoxOnly) {
  for (int32_t shader : {1, 2}) EXPECT_TRUE(CallBuiltin("shader_is_compiled", {shader}).Truth()) << shader;
  for (const char* uniform : {"u_fTime", "u_vColourBlend", "u_vFog", "u_aDataFields", "u_aBezier", "u_fBlinkState",
                              "u_iTypewriterMethod", "u_iTypewriterCharMax", "u_fTypewriterWindowArray",
                              "u_fTypewriterSmoothness", "u_vTypewriterStartPos", "u_vTypewriterStartScale",
                              "u_fTypewriterStartRotation", "u_fTypewriterAlphaDuration"}) {
    EXPECT_GE(CallBuiltin("shader_get_uniform", {1, uniform}).Real(), 0) << uniform;
    EXPECT_GE(CallBuiltin("shader_get_uniform", {2, uniform}).Real(), 0) << uniform;
  }
  for (const char* uniform : {"u_vTexel", "u_fMSDFRange", "u_vShadowColour", "u_vShadowOffset", "u_vBorderColour",
                              "u_fBorderThickness", "u_vOutputSize"}) {
    EXPECT_GE(CallBuiltin("shader_get_uniform", {2, uniform}).Real(), 0) << uniform;
  }
  EXPECT_EQ(run->Global("__typeset_msdf_u_vTexel").Real(), CallBuiltin("shader_get_uniform", {2, "u_vTexel"}).Real());

  const ksl::Value element = Element("AB", "fnt_main");
  const ksl::Value model = Model(element, "ab");
  const double width = Get(model, "width").Real(), height = Get(model, "height").Real();
  ASSERT_GT(width, 4);
  ASSERT_GT(height, 4);
  // Onto a surface of its own, pixel for pixel, whatever size the game's screen has.
  const ksl::Value target = CallBuiltin("surface_create", {60, 40});
  CallBuiltin("surface_set_target", {target});
  CallBuiltin("draw_clear", {0});
  PlainTextUniforms();
  recorder->calls.clear();
  typeset::On(model, ksl_Script___typeset_model_draw, 10, 10, element);
  CallBuiltin("surface_reset_target", {});
  int32_t inside = 0, outside = 0;
  for (int32_t y = 0; y < 40; ++y) {
    for (int32_t x = 0; x < 60; ++x) {
      const uint32_t pixel = uint32_t(CallBuiltin("surface_getpixel", {target, x, y}).Real());
      if ((pixel & 0xFFFFFF) == 0) continue;
      const bool inBox = x >= 10 && x < 10 + width && y >= 10 && y < 10 + height;
      (inBox ? inside : outside) += 1;
    }
  }
  CallBuiltin("surface_free", {target});
  EXPECT_GT(inside, 10) << "glyph pixels inside the " << width << " x " << height << " box at (10,10)";
  EXPECT_EQ(outside, 0);
  ASSERT_EQ(recorder->calls.size(), 3u);
  EXPECT_EQ(recorder->Names(), (std::vector<std::string>{"shader_set", "vertex_submit", "shader_reset"}));
  EXPECT_EQ(recorder->calls[0].numbers, std::vector<double>{1});
  EXPECT_TRUE(run->ScriptErrors().empty()) << ::testing::PrintToString(run->ScriptErrors());
}

}  // namespace
}  // namespace game_test
