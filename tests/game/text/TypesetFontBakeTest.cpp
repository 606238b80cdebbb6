// Baking fonts through a shader, on the default data (its outline shader in slot 4), in the
// model tests' fixture: fonts made in the test with glyphs of chosen sizes on the main font's
// page. Where a glyph was packed is read back from its texture coordinates in the baked texture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/text/TypesetGlyphs.h"
#include "tests/game/text/TypesetModelTestSupport.h"

KV_DECLARE_SCRIPT(typeset_font_bake_shader);
KV_DECLARE_SCRIPT(typeset_font_bake_outline);

namespace game_test {
namespace {

constexpr int32_t kOutlineShader = 4;

struct Glyph {
  int32_t code;
  double width, height;
  double xOffset = 0, yOffset = 0, advance = 0;
};

// Where a baked glyph lies in its texture, in pixels of a size x size bake.
struct Box {
  double left, top, right, bottom;
};

class TypesetFontBake : public TypesetModelTest {
 protected:
  // A registered "sprite" font of the glyphs and a space (4 x 10, advance 5), in the array form
  // (codes 32..last) or the map form.
  ksl::Value MakeSource(const char* name, std::vector<Glyph> glyphs, bool arrayForm = true) {
    glyphs.push_back({32, 4, 10, 0, 0, 5});
    const ksl::Value record = Typeset(ksl_Script___typeset_class_font, {name, "sprite"});
    int32_t last = 32;
    for (const Glyph& g : glyphs) last = std::max(last, g.code);
    const ksl::Value table = arrayForm ? CallBuiltin("array_create", {last - 32 + 1, ksl::Value()})
                                       : CallBuiltin("ds_map_create", {});
    for (const Glyph& g : glyphs) {
      const ksl::Value glyph = CallBuiltin("array_create", {typeset::kGlyphSlotCount, 0});
      const ksl::Value slots[] = {CallBuiltin("chr", {g.code}), g.code, g.width, g.height, g.xOffset, g.yOffset,
                                  g.advance, pageA, 0, 0, 0.1, 0.1};
      for (int32_t s = 0; s < typeset::kGlyphSlotCount; ++s) typeset::SetElement(glyph, s, slots[s]);
      if (arrayForm) {
        typeset::SetElement(table, g.code - 32, glyph);
      } else {
        CallBuiltin("ds_map_set", {table, g.code, glyph});
      }
    }
    CallBuiltin("variable_struct_set", {record, arrayForm ? "glyphs_array" : "glyphs_map", table});
    CallBuiltin("variable_struct_set", {record, "glyph_max", last});
    return record;
  }

  ksl::Value Fonts() const { return run->Global("__typeset_font_data"); }
  ksl::Value Record(const char* font) const { return CallBuiltin("ds_map_find_value", {Fonts(), font}); }
  static ksl::Value Member(const ksl::Value& record, const char* name) { return Get(record, name); }
  // The glyph of `code` in either form of the font's table.
  ksl::Value GlyphOf(const char* font, int32_t code) const {
    const ksl::Value record = Record(font);
    const ksl::Value array = Member(record, "glyphs_array");
    if (!array.IsUndefined()) return typeset::Element(array, code - Member(record, "glyph_min").Int());
    return CallBuiltin("ds_map_find_value", {Member(record, "glyphs_map"), code});
  }
  double Slot(const char* font, int32_t code, int32_t slot) const {
    return typeset::Element(GlyphOf(font, code), slot).Real();
  }

  // The glyph's box in the baked texture, from its coordinates over the texture's page range.
  Box BoxOf(const char* font, int32_t code, double size) const {
    const ksl::Value g = GlyphOf(font, code);
    const ksl::Value range = CallBuiltin("texture_get_uvs", {typeset::Element(g, typeset::kGlyphTexture)});
    const double u0 = typeset::Element(range, 0).Real(), v0 = typeset::Element(range, 1).Real();
    const double du = typeset::Element(range, 2).Real() - u0, dv = typeset::Element(range, 3).Real() - v0;
    auto at = [&](int32_t slot, double origin, double span) {
      return (typeset::Element(g, slot).Real() - origin) / span * size;
    };
    return {at(typeset::kGlyphU0, u0, du), at(typeset::kGlyphV0, v0, dv), at(typeset::kGlyphU1, u0, du),
            at(typeset::kGlyphV1, v0, dv)};
  }

};

// Two glyphs, baked with border 2 and paddings 1 (the second glyph's left and top tell where
// the first one's box ended), or refused for want of room.
TEST_F(TypesetFontBake, GlyphsArePackedWidestThenTallestRightOfOrBelowThoseBefore) {
  const std::string full = "texture page\nPlease increase the size of the texture page";
  struct Case {
    const char* what;
    std::vector<Glyph> glyphs;  // codes 65 and 66
    double size;
    double firstLeft, firstTop, secondLeft, secondTop;  // of the glyph placed first, then second
    int32_t placedFirst;
    std::string error;  // empty: none
  };
  const std::vector<Case> cases = {
      {"10 x 12 twice: the next on the same row", {{65, 10, 12}, {66, 10, 12}}, 64, 2, 2, 16, 2, 65, ""},
      {"no room on the row: below", {{65, 10, 12}, {66, 20, 12}}, 36, 2, 2, 2, 18, 66, ""},
      {"ending at column size - 1 fits", {{65, 10, 12}, {66, 10, 12}}, 30, 2, 2, 16, 2, 65, ""},
      {"ending at column size does not", {{65, 10, 12}, {66, 10, 12}}, 29, 0, 0, 0, 0, 65,
       "No space left on 29x29 " + full},
      {"the same width: the taller first", {{65, 10, 12}, {66, 10, 20}}, 64, 2, 2, 16, 2, 66, ""},
  };
  for (const Case& c : cases) {
    TypesetErrors().clear();
    MakeSource("src", c.glyphs);
    CallWith(ksl_Script_typeset_font_bake_shader,
             {"src", "baked", kOutlineShader, 2, 1, 1, 1, 1, 0, false, c.size});
    if (!c.error.empty()) {
      EXPECT_EQ(TypesetErrors(), std::vector<std::string>{c.error}) << c.what;
      EXPECT_TRUE(Record("baked").IsUndefined()) << c.what;
      continue;
    }
    ASSERT_TRUE(TypesetErrors().empty()) << c.what << ::testing::PrintToString(TypesetErrors());
    const int32_t first = c.placedFirst, second = first == 65 ? 66 : 65;
    const Box a = BoxOf("baked", first, c.size), b = BoxOf("baked", second, c.size);
    EXPECT_NEAR(a.left, c.firstLeft, 1e-6) << c.what;
    EXPECT_NEAR(a.top, c.firstTop, 1e-6) << c.what;
    EXPECT_NEAR(b.left, c.secondLeft, 1e-6) << c.what;
    EXPECT_NEAR(b.top, c.secondTop, 1e-6) << c.what;
    // The box in the texture is the padded image, the border gap left out.
    EXPECT_NEAR(a.right - a.left, Slot("baked", first, typeset::kGlyphWidth), 1e-6) << c.what;
    EXPECT_NEAR(a.bottom - a.top, Slot("baked", first, typeset::kGlyphHeight), 1e-6) << c.what;
    CallBuiltin("ds_map_delete", {Fonts(), "baked"});
  }
}

TEST_F(TypesetFontBake, BakedGlyphsGrowByThePaddingAndKeepTheSourcesForm) {
  for (bool arrayForm : {true, false}) {
    const char* what = arrayForm ? "array form" : "map form";
    MakeSource("src", {{65, 10, 12, 3, 4, 11}, {70, 6, 8, 1, 2, 7}}, arrayForm);
    CallWith(ksl_Script_typeset_font_bake_shader, {"src", "baked", kOutlineShader, 2, 1, 1, 1, 1, 2, false, 64});
    ASSERT_TRUE(TypesetErrors().empty()) << what << ::testing::PrintToString(TypesetErrors());
    const ksl::Value baked = Record("baked");
    EXPECT_STREQ(Member(baked, "type").Text(), "runtime") << what;
    EXPECT_EQ(Member(baked, "glyphs_array").IsUndefined(), !arrayForm) << what;
    EXPECT_EQ(Member(baked, "glyphs_map").IsUndefined(), arrayForm) << what;
    if (arrayForm) {
      EXPECT_EQ(Member(baked, "glyph_min").Real(), 32) << what;
      EXPECT_EQ(Member(baked, "glyph_max").Real(), 70) << what;
      EXPECT_EQ(typeset::Length(Member(baked, "glyphs_array")), 39) << what;
    }
    const double expected[] = {65, 12, 14, 2, 3, 13};  // code, width, height, x and y offset, advance
    for (int32_t slot = typeset::kGlyphCode; slot <= typeset::kGlyphAdvance; ++slot) {
      EXPECT_EQ(Slot("baked", 65, slot), expected[slot - 1]) << what << " slot " << slot;
    }
    EXPECT_STREQ(typeset::Element(GlyphOf("baked", 65), typeset::kGlyphString).Text(), "A") << what;
    const ksl::Value texture = typeset::Element(GlyphOf("baked", 65), typeset::kGlyphTexture);
    EXPECT_FALSE(texture == pageA) << what;
    EXPECT_TRUE(texture == typeset::Element(GlyphOf("baked", 70), typeset::kGlyphTexture)) << what;
    // The space is the source's, unpadded, on the source's page; the source keeps its glyphs.
    EXPECT_EQ(Slot("baked", 32, typeset::kGlyphWidth), 4) << what;
    EXPECT_EQ(Slot("baked", 32, typeset::kGlyphAdvance), 5) << what;
    EXPECT_TRUE(typeset::Element(GlyphOf("baked", 32), typeset::kGlyphTexture) == pageA) << what;
    EXPECT_EQ(Slot("src", 65, typeset::kGlyphWidth), 10) << what;
    CallBuiltin("ds_map_delete", {Fonts(), "baked"});
  }
}

TEST_F(TypesetFontBake, TheOutlineBakesWithBorderTwoAndTheThicknessAsPaddingAndDelta) {
  MakeSource("src", {{65, 10, 12, 0, 0, 11}, {66, 10, 12, 0, 0, 11}});
  CallBuiltin("ds_map_set", {run->Global("__typeset_colours"), "teal", 0x808000});
  CallWith(ksl_Script_typeset_font_bake_outline, {"src", "outlined", 3, 8, "teal", false});
  ASSERT_TRUE(TypesetErrors().empty()) << ::testing::PrintToString(TypesetErrors());
  EXPECT_EQ(Slot("outlined", 65, typeset::kGlyphWidth), 16);
  EXPECT_EQ(Slot("outlined", 65, typeset::kGlyphHeight), 18);
  EXPECT_EQ(Slot("outlined", 65, typeset::kGlyphXOffset), -3);
  EXPECT_EQ(Slot("outlined", 65, typeset::kGlyphAdvance), 14);
  const Box a = BoxOf("outlined", 65, 2048), b = BoxOf("outlined", 66, 2048);
  EXPECT_NEAR(a.left, 2, 1e-6);
  EXPECT_NEAR(b.left, 2 + 16 + 2, 1e-6);  // the padded width, then the border gap

  TypesetErrors().clear();
  CallWith(ksl_Script_typeset_font_bake_outline, {"src", "unknown", 3, 8, "nope", false});
  EXPECT_EQ(TypesetErrors(), std::vector<std::string>{"Colour \"nope\" not recognised"});
  EXPECT_TRUE(Record("unknown").IsUndefined());
}

// Every refusal comes before anything is made: the registry is as it was.
TEST_F(TypesetFontBake, BadSourcesAreRefusedAndLeaveNothingBehind) {
  MakeSource("plain", {{65, 10, 12}});
  MakeSource("field", {{65, 10, 12}});
  CallBuiltin("variable_struct_set", {Record("field"), "type", "msdf"});
  MakeSource("runtime field", {{65, 10, 12}});
  CallBuiltin("variable_struct_set", {Record("runtime field"), "type", "runtime msdf"});
  MakeSource("spaceless", {{65, 10, 12}});
  typeset::SetElement(Member(Record("spaceless"), "glyphs_array"), 0, ksl::Value());
  MakeSource("only a space", {});
  const std::string notAName = "Fonts should be specified using their name as a string.\n(Input was an invalid datatype)";
  struct Case {
    const char* what;
    ksl::Value source, name;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"a source not a name", 3, "new", notAName},
      {"a new font not a name", "plain", 3, notAName},
      {"one name for both", "plain", "plain", "Source font and new font cannot share the same name"},
      {"an unknown source", "nope", "new", "Source font \"nope\" not found\n\"new\" will not be available"},
      {"an MSDF source", "field", "new", "Source font cannot be an MSDF font"},
      {"a combined MSDF source", "runtime field", "new", "Source font cannot be an MSDF font"},
      {"no space", "spaceless", "new", "Source font \"spaceless\" has no space character\n\"new\" will not be available"},
      {"nothing to pack", "only a space", "new",
       "Source font \"only a space\" has no characters to bake\n\"new\" will not be available"},
  };
  for (const Case& c : cases) {
    TypesetErrors().clear();
    const int32_t fonts = CallBuiltin("ds_map_size", {Fonts()}).Int();
    CallWith(ksl_Script_typeset_font_bake_shader, {c.source, c.name, kOutlineShader, 2, 1, 1, 1, 1, 0, false, 64});
    EXPECT_EQ(TypesetErrors(), std::vector<std::string>{c.error}) << c.what;
    EXPECT_EQ(CallBuiltin("ds_map_size", {Fonts()}).Int(), fonts) << c.what;
  }
  EXPECT_STREQ(Member(Record("plain"), "type").Text(), "sprite");
}

}  // namespace
}  // namespace game_test
