// The colour schemes and the item shader: the interface colours and text colours of each scheme,
// the hover colour of the buttons, and the items drawn tinted for their gem.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/ui/UiTextSupport.h"

namespace game_test {
namespace {

constexpr int32_t kObjBtn = 84;
constexpr int32_t kItemShader = 5;
// Sprite index of scheme 0's palette; the others follow it in order, so scheme 4 reads sprite
// 1555. The name check in the first test fails if the sprites ever move.
constexpr double kFirstPalette = 1551;

// Red sits in the lowest byte and blue in the third: Rgb(255, 200, 33) is 255 + 51200 + 2162688 =
// 2214143. The result is a double because it is compared with Real() values.
double Rgb(int r, int g, int b) { return r + 256.0 * g + 65536.0 * b; }

class ColourScheme : public UiTextRun {
 protected:
  double Colour(const char* name) { return CallBuiltin("ds_map_find_value", {run->Global("__typeset_colours"), name}).Real(); }
  // The script takes no arguments, so the global has to be set before the call.
  void Scheme(double scheme) {
    run->SetGlobal("g_color_scheme", scheme);
    Call("set_color_scheme", {});
  }
};

TEST_F(ColourScheme, EachSchemeSetsItsColoursAndTheTextColoursFromThem) {
  const struct {
    double scheme;
    double yellow, blue, red, orange;
  } kSchemes[] = {
      {0, Rgb(255, 200, 33), Rgb(97, 121, 207), Rgb(234, 96, 50), Rgb(247, 136, 8)},
      {1, Rgb(255, 200, 33), Rgb(42, 184, 238), Rgb(211, 105, 94), Rgb(240, 228, 66)},
      {2, Rgb(245, 236, 128), Rgb(211, 134, 216), Rgb(215, 122, 42), Rgb(240, 228, 66)},
      {3, Rgb(255, 200, 33), Rgb(125, 169, 211), Rgb(225, 135, 42), Rgb(240, 228, 66)},
      {4, Rgb(246, 238, 141), Rgb(63, 149, 197), Rgb(220, 124, 47), Rgb(240, 228, 66)},
  };
  // All schemes are applied in the same run, so a colour that a scheme fails to set still holds
  // the previous row's value and shows up as a mismatch wherever the two rows differ.
  for (const auto& s : kSchemes) {
    Scheme(s.scheme);
    EXPECT_EQ(run->Global("g_cc_yellow").Real(), s.yellow) << s.scheme;
    EXPECT_EQ(run->Global("g_cc_blue").Real(), s.blue) << s.scheme;
    EXPECT_EQ(run->Global("g_cc_red").Real(), s.red) << s.scheme;
    EXPECT_EQ(run->Global("g_cc_orange").Real(), s.orange) << s.scheme;
    EXPECT_EQ(Colour("c_STA"), s.yellow);
    EXPECT_EQ(Colour("c_SPD"), s.blue);
    EXPECT_EQ(Colour("c_ATK"), s.red);
    // The map's c_orange is separate from g_cc_orange: from scheme 1 on the global is Rgb(240,
    // 228, 66) while the map keeps scheme 0's orange.
    EXPECT_EQ(Colour("c_orange"), Rgb(247, 136, 8)) << "the trap colour in every scheme";
    EXPECT_EQ(run->Global("g_cc_tech_lt").Real(), Rgb(140, 222, 94));
    const ksl::Value custom = run->Global("g_c_custom");
    ASSERT_EQ(ArrayLength(custom), 5);
    EXPECT_EQ(ArrayAt(custom, 0).Real(), s.red);
    EXPECT_EQ(ArrayAt(custom, 4).Real(), s.yellow);
    // The scheme's palette sprite, "spr_die_palette_" and its number.
    const double palette = kFirstPalette + s.scheme;
    EXPECT_EQ(std::string(CallBuiltin("sprite_get_name", {palette}).Text()), "spr_die_palette_" + std::to_string(int(s.scheme)));
    // Compares the texture pointers, not pixels; for the UVs below only the array lengths are
    // compared.
    EXPECT_EQ(run->Global("g_u_sprite").Raw()->ptr, CallBuiltin("sprite_get_texture", {palette, 0}).Raw()->ptr);
    EXPECT_EQ(ArrayLength(run->Global("g_u_UVs")), ArrayLength(CallBuiltin("sprite_get_uvs", {palette, 0})));
  }
  // Scheme 4 ran last in the loop, so its yellow is still in the map; going back to 2 shows that
  // the map follows a change in either direction.
  EXPECT_EQ(Colour("c_STA"), Rgb(246, 238, 141));
  Scheme(2);
  EXPECT_EQ(Colour("c_STA"), Rgb(245, 236, 128));
  EXPECT_EQ(Colour("c_orange"), Rgb(247, 136, 8));
}

TEST_F(ColourScheme, AnUnknownSchemeKeepsTheColoursAndANewArrayIsMadeEachTime) {
  Scheme(3);
  // Held to the end of the test: its pointer is compared after the unknown scheme, and its entries
  // are read again after a known one.
  const ksl::Value before = run->Global("g_c_custom");
  Scheme(7);
  // Scheme 7 has no colours of its own, so scheme 3's blue must remain, although the array holding
  // it is replaced.
  EXPECT_EQ(run->Global("g_cc_blue").Real(), Rgb(125, 169, 211));
  const ksl::Value after = run->Global("g_c_custom");
  EXPECT_NE(before.Raw()->ptr, after.Raw()->ptr);
  Scheme(1);
  // Entry 3 is the blue. Scheme 1's blue is Rgb(42, 184, 238), so writing into the old array
  // instead of a new one would change this entry.
  EXPECT_EQ(ArrayAt(before, 3).Real(), Rgb(125, 169, 211)) << "a holder of the old array keeps its colours";
  EXPECT_TRUE(run->ScriptErrors().empty());
}

TEST_F(ColourScheme, ButtonsThatShowedTheOldYellowTakeTheNewOne) {
  Scheme(0);
  CInstance* yellow = Make(kObjBtn, -200, -200);
  CInstance* other = Make(kObjBtn, -200, -200);
  Set(yellow, "hover_color", Rgb(255, 200, 33));
  Set(other, "hover_color", 255);
  // The new scheme must have another yellow for the test to prove anything: schemes 0, 1 and 3
  // share Rgb(255, 200, 33), while 4 has Rgb(246, 238, 141).
  Scheme(4);
  EXPECT_EQ(Get(yellow, "hover_color").Real(), Rgb(246, 238, 141));
  EXPECT_EQ(Get(other, "hover_color").Real(), 255);
}

TEST_F(ColourScheme, ItemsAreDrawnThroughTheItemShaderTintedForTheirGem) {
  Mark();
  // The second argument is the frame and the third is x; 12 and 40 come back in the first record.
  // Item 79 replaces the frame it is given, and the call with the sixth argument set draws from
  // sprite 879.
  Call("draw_item", {3, 12, 40, 50});
  Call("draw_item", {79, 12, 40, 50, true});
  Call("draw_item", {12, 5, 0, 0, false, true});
  Call("draw_item", {3, -1, 0, 0});
  const auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 3u) << "frame -1 draws nothing";
  EXPECT_EQ(drawn[0].record.sprite, 146);
  EXPECT_EQ(drawn[0].record.frame, 12);
  EXPECT_EQ(drawn[0].record.x, 40);
  EXPECT_EQ(drawn[0].record.shader, kItemShader);
  EXPECT_EQ(drawn[1].record.frame, 111) << "item 79 has a frame of its own";
  EXPECT_EQ(drawn[2].record.sprite, 879);
  EXPECT_EQ(CallBuiltin("shader_current", {}).Real(), -1) << "each draw resets the shader";
}

TEST_F(ColourScheme, TheGemShaderLeavesTheShaderAloneForAnUnknownColour) {
  Call("set_gem_shader", {1, 3});
  EXPECT_EQ(CallBuiltin("shader_current", {}).Real(), kItemShader);
  // The script leaves its shader set, so without this reset the next check could pass on the
  // shader left by the call before it.
  CallBuiltin("shader_reset", {});
  Call("set_gem_shader", {0, 12});
  EXPECT_EQ(CallBuiltin("shader_current", {}).Real(), kItemShader) << "past the gems: white";
  CallBuiltin("shader_reset", {});
  // Removes the colour that the first call needed. The same arguments then find no entry, and
  // since the shader was reset just before, -1 shows that the script set none.
  CallBuiltin("ds_map_delete", {run->Global("__typeset_colours"), "c_wind"});
  Call("set_gem_shader", {1, 3});
  EXPECT_EQ(CallBuiltin("shader_current", {}).Real(), -1);
}

}  // namespace
}  // namespace game_test
