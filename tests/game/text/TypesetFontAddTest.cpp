// Standard font registration over small description files: both layouts, the choice of the
// glyph table's form, holes, duplicates, refused names, failed descriptions and the pass over
// every font asset.
#include <gtest/gtest.h>

#include "tests/game/text/TypesetTestSupport.h"

namespace game_test {
namespace {

using TypesetFontAdd = TypesetFontTest;

// Every slot of every glyph of the range, as the table gives them (undefined for a hole).
std::vector<std::string> TableText(const ksl::Value& record) {
  // The first two entries are the lowest and highest code, then comes one text per code, so code c
  // stands at index 2 + c - min. Both forms of the table give the same list for the same glyphs,
  // which lets whole tables be compared.
  std::vector<std::string> out;
  for (const char* member : {"glyph_min", "glyph_max"}) {
    out.push_back(CallBuiltin("string", {CallBuiltin("variable_struct_get", {record, member})}).Text());
  }
  const int32_t min = CallBuiltin("variable_struct_get", {record, "glyph_min"}).Int();
  const int32_t max = CallBuiltin("variable_struct_get", {record, "glyph_max"}).Int();
  for (int32_t c = min; c <= max; ++c) {
    ksl::Value glyph;
    const ksl::Value array = CallBuiltin("variable_struct_get", {record, "glyphs_array"});
    if (!array.IsUndefined()) {
      // The array starts at the lowest code: with a minimum of 32, code 65 is at index 33.
      glyph = CallBuiltin("array_get", {array, c - min});
    } else {
      // The map is keyed by the code itself, with no offset.
      glyph = CallBuiltin("ds_map_find_value", {CallBuiltin("variable_struct_get", {record, "glyphs_map"}), c});
    }
    out.push_back(CallBuiltin("string", {glyph}).Text());
  }
  return out;
}

bool ArrayForm(const ksl::Value& record) {
  return !CallBuiltin("variable_struct_get", {record, "glyphs_array"}).IsUndefined();
}

TEST_F(TypesetFontAdd, TheListAndTheObjectLayoutGiveTheSameTable) {
  // A glyph here is code, x, y, width, height, offset and shift. The three codes lie in a range of
  // 35, so the comparison covers 32 holes as well.
  const std::vector<KvGlyph> glyphs = {{32, 0, 0, 4, 10, 0, 5}, {65, 4, 0, 6, 10, 1, 7}, {66, 12, 0, 5, 10, 0, 6}};
  WriteKv("object.kv", ObjectLayout(glyphs));
  AddAfresh("fnt_a", "object.kv");
  const std::vector<std::string> object = TableText(Record("fnt_a"));
  // These are raw JSON values, a string, a boolean and a number: the list must be read the same
  // way whatever type "mvc" has, even when it is false or 0.
  for (const char* mvc : {"\"1.0\"", "false", "0"}) {
    WriteKv("list.kv", ListLayout(glyphs, mvc));
    AddAfresh("fnt_a", "list.kv");
    EXPECT_EQ(TableText(Record("fnt_a")), object) << "mvc " << mvc;
  }
  EXPECT_TRUE(TypesetErrors().empty()) << ::testing::PrintToString(TypesetErrors());
  // The range comes from the lowest and highest code described, 32 and 66.
  EXPECT_EQ(object[0], "32");
  EXPECT_EQ(object[1], "66");
}

TEST_F(TypesetFontAdd, GlyphSlotsComeFromTheDescriptionAndTheFontsPage) {
  WriteKv("one.kv", ObjectLayout({{65, 8, 4, 6, 10, 1, 7}}));
  AddAfresh("fnt_a", "one.kv");
  const ksl::Value glyph = Typeset(ksl_Script_typeset_glyph_get, {"fnt_a", "A", 0});
  EXPECT_STREQ(glyph.Text(), "A");
  // Slots 1 to 6 are code, width, height, x offset, y offset and advance. The description has no y
  // offset, so that slot is 0. Slot 0, the character itself, is checked above, hence the index
  // slot - 1.
  const double expected[] = {65, 6, 10, 1, 0, 7};
  for (int32_t slot = 1; slot <= 6; ++slot) {
    EXPECT_EQ(Typeset(ksl_Script_typeset_glyph_get, {"fnt_a", "A", slot}).Real(), expected[slot - 1]) << slot;
  }
  // The font is alone on its page: the page's texels are the sheet's.
  const double u0 = Typeset(ksl_Script_typeset_glyph_get, {"fnt_a", "A", 8}).Real();
  const double v0 = Typeset(ksl_Script_typeset_glyph_get, {"fnt_a", "A", 9}).Real();
  const double u1 = Typeset(ksl_Script_typeset_glyph_get, {"fnt_a", "A", 10}).Real();
  const double v1 = Typeset(ksl_Script_typeset_glyph_get, {"fnt_a", "A", 11}).Real();
  const ksl::Value texture = Typeset(ksl_Script_typeset_glyph_get, {"fnt_a", "A", 7});
  const double tw = CallBuiltin("texture_get_texel_width", {texture}).Real();
  const double th = CallBuiltin("texture_get_texel_height", {texture}).Real();
  // With a texel width of 0 the products below would be 0 too, and the comparisons would prove
  // nothing.
  ASSERT_GT(tw, 0);
  EXPECT_DOUBLE_EQ(u0, 8 * tw);
  EXPECT_DOUBLE_EQ(v0, 4 * th);
  // The right and bottom edges are the origin plus the size: 8 + 6 and 4 + 10, so both lie at
  // texel 14.
  EXPECT_DOUBLE_EQ(u1, u0 + 6 * tw);
  EXPECT_DOUBLE_EQ(v1, v0 + 10 * th);
  // A texture given in place of the font's own: its glyphs point at it.
  const ksl::Value other = CallBuiltin("font_get_texture", {2});
  // The entry has to go first, because adding a name that is already registered is refused.
  CallBuiltin("ds_map_delete", {Fonts(), "fnt_a"});
  Typeset(ksl_Script_typeset_font_add, {"fnt_a", "one.kv", other});
  EXPECT_TRUE(CallScript(ksl_Script_typeset_glyph_get, {"fnt_a", "A", 7}) == other);
  // If both fonts shared one texture, the check above would pass even with the given texture
  // ignored.
  EXPECT_FALSE(other == texture);
  EXPECT_TRUE(TypesetErrors().empty()) << ::testing::PrintToString(TypesetErrors());
}

TEST_F(TypesetFontAdd, DenseCodesTakeTheArrayFormAndSparseOnesTheMap) {
  struct Case {
    const char* what;
    std::vector<KvGlyph> glyphs;
    bool arrayForm;
  };
  // Two limits are tested, each on both sides. The runs have no holes, so only the span decides:
  // 100 to 400 is 301 codes and still an array, one more makes a map. The short ranges let only
  // the holes decide: 10 and 13 leave 2 of 4 codes empty, which is still an array, while 10 and 14
  // leave 3 of 5 empty, which is a map.
  const std::vector<Case> cases = {
      {"32..126 without gaps", GlyphRun(32, 126), true},
      {"a span of 301 values", GlyphRun(100, 400), true},
      {"a span of 302 values", GlyphRun(100, 401), false},
      {"half of 4 missing", {{10, 0, 0, 1, 1, 0, 1}, {13, 0, 0, 1, 1, 0, 1}}, true},
      {"3 of 5 missing", {{10, 0, 0, 1, 1, 0, 1}, {14, 0, 0, 1, 1, 0, 1}}, false},
  };
  for (const Case& c : cases) {
    WriteKv("form.kv", ObjectLayout(c.glyphs));
    AddAfresh("fnt_a", "form.kv");
    EXPECT_EQ(ArrayForm(Record("fnt_a")), c.arrayForm) << c.what;
  }
  EXPECT_TRUE(TypesetErrors().empty()) << ::testing::PrintToString(TypesetErrors());
  // The full run of 95 glyphs: one entry per code, every one a glyph.
  WriteKv("form.kv", ObjectLayout(GlyphRun(32, 126)));
  AddAfresh("fnt_a", "form.kv");
  // 126 - 32 + 1 = 95, both ends included.
  EXPECT_EQ(CallBuiltin("array_length", {Member(Record("fnt_a"), "glyphs_array")}).Int(), 95);
}

TEST_F(TypesetFontAdd, HolesAnswerUndefinedAndALaterDuplicateWins) {
  // Codes 10 to 13 with 11 and 12 missing are exactly half empty, so the table stays an array.
  // Code 13 comes twice, with widths 3 and 9.
  WriteKv("holes.kv", ListLayout({{10, 0, 0, 1, 1, 0, 1}, {13, 0, 0, 3, 1, 0, 1}, {13, 0, 0, 9, 1, 0, 1}}));
  AddAfresh("fnt_a", "holes.kv");
  const ksl::Value array = Member(Record("fnt_a"), "glyphs_array");
  ASSERT_FALSE(array.IsUndefined());
  EXPECT_TRUE(CallBuiltin("array_get", {array, 1}).IsUndefined());
  EXPECT_TRUE(CallBuiltin("array_get", {array, 2}).IsUndefined());
  // Index 3 is code 13 and slot 2 its width: 9 shows that the later entry replaced the earlier
  // one.
  EXPECT_EQ(CallBuiltin("array_get", {CallBuiltin("array_get", {array, 3}), 2}).Real(), 9);
  // The same in the map form.
  WriteKv("sparse.kv", ObjectLayout({{10, 0, 0, 1, 1, 0, 1}, {500, 0, 0, 3, 1, 0, 1}}));
  // The span from 10 to 500 is beyond the array's limit, which forces the map.
  AddAfresh("fnt_a", "sparse.kv");
  const ksl::Value map = Member(Record("fnt_a"), "glyphs_map");
  EXPECT_TRUE(CallBuiltin("ds_map_find_value", {map, 11}).IsUndefined());
  // Holes take no entry in the map, so its size is the number of glyphs.
  EXPECT_EQ(CallBuiltin("ds_map_size", {map}).Int(), 2);
}

TEST_F(TypesetFontAdd, ARefusedCallReportsItsReasonAndChangesNothing) {
  WriteKv("one.kv", ObjectLayout({{65, 0, 0, 1, 1, 0, 1}}));
  AddAfresh("fnt_a", "one.kv");
  // Kept to show after all the refusals that the registered record is still the same one.
  const ksl::Value first = Record("fnt_a");
  TypesetErrors().clear();
  struct Case {
    std::vector<ksl::Value> args;
    std::string error;
  };
  // In order: a name already registered, a number that is a font's index (the message then names
  // that font), a number that is not, a name that is no font asset, and a real font whose
  // description file does not exist.
  const std::vector<Case> cases = {
      {{"fnt_a", "one.kv"},
       "Font \"fnt_a\" has already been defined\n\n(Set TYPESET_WARNING_REDEFINITION to <false> to turn off this error)"},
      {{0}, "Fonts should be initialised using their name as a string.\n(Input was \"0\", which might be font \"fnt_a\")"},
      {{7}, "Fonts should be initialised using their name as a string.\n(Input was an invalid datatype)"},
      {{"rm_typeset"}, "Font \"rm_typeset\" not found in the project.\nTypeset font \"rm_typeset\" will not be available"},
      {{"fnt__newfont", "missing.kv"},
       "Could not find \"missing.kv\" in Included Files. Please add this file to your project.\nTypeset font "
       "\"fnt__newfont\" will not be available"},
  };
  for (const Case& c : cases) {
    TypesetErrors().clear();
    CallWith(ksl_Script_typeset_font_add, c.args);
    // Exactly one message is expected, and the assertion also guards the read of the first element
    // below.
    ASSERT_EQ(TypesetErrors().size(), 1u) << c.error;
    EXPECT_EQ(TypesetErrors()[0], c.error);
  }
  EXPECT_TRUE(Record("fnt_a") == first);
  EXPECT_TRUE(Record("fnt__newfont").IsUndefined());
  // The refused calls for other names must not take over as the default font.
  EXPECT_STREQ(run->Global("__typeset_default_font").Text(), "fnt_a");
}

TEST_F(TypesetFontAdd, AFailedDescriptionIsReportedAndTheFontLeavesTheRegistry) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> errors;
  };
  // The number in the "Glyph 0" messages is the entry's position in the description, not its code:
  // the code in both cases is 65.
  const std::vector<Case> cases = {
      // The runtime's decoder makes a map of any text (under "default"): no "glyphs" key.
      {"not JSON", "{glyphs}", {"Failed to find \"glyphs\" key for \"bad.kv\""}},
      {"no glyphs key", "{\"other\": 1}", {"Failed to find \"glyphs\" key for \"bad.kv\""}},
      {"an empty glyph list", "{\"mvc\": 1, \"glyphs\": []}", {"No glyphs found in \"bad.kv\""}},
      {"an empty glyph object", "{\"glyphs\": {}}", {"No glyphs found in \"bad.kv\""}},
      {"a glyph without its width",
       "{\"glyphs\": {\"65\": {\"character\": 65, \"x\": 0, \"y\": 0, \"h\": 1, \"offset\": 0, \"shift\": 1}}}",
       {"Glyph 0 in \"bad.kv\" has no number for \"w\""}},
      {"a list entry that is no glyph object", "{\"mvc\": 1, \"glyphs\": [{\"Key\": 65, \"Value\": 3}]}",
       {"Glyph 0 in \"bad.kv\" is not a glyph object"}},
  };
  for (const Case& c : cases) {
    WriteKv("bad.kv", c.text);
    // Cleared for each case, so that the comparison below sees the messages of this description
    // alone.
    TypesetErrors().clear();
    AddAfresh("fnt_a", "bad.kv");
    // The whole list is compared, so a follow-up error after the first one would fail the case
    // too.
    EXPECT_EQ(TypesetErrors(), c.errors) << c.what;
    EXPECT_TRUE(Record("fnt_a").IsUndefined()) << c.what;
  }
  // The default font keeps the name the failed call gave it.
  EXPECT_STREQ(run->Global("__typeset_default_font").Text(), "fnt_a");
}

// Every font asset up to the first empty slot, but not the ones the runtime names "__newfont<n>":
// only the first 9 characters count.
TEST_F(TypesetFontAdd, AddAllSkipsOnlyNamesThatBeginWithNewfont) {
  // Each font gets a small valid description, since a missing file would be reported and the check
  // for no errors would fail.
  for (const char* font : kFixtureFonts) WriteKv(std::string(font) + ".kv", ObjectLayout({{65, 0, 0, 1, 1, 0, 1}}));
  Typeset(ksl_Script_typeset_font_add_all, {});
  EXPECT_TRUE(TypesetErrors().empty()) << ::testing::PrintToString(TypesetErrors());
  EXPECT_FALSE(Record("fnt_a").IsUndefined());
  EXPECT_TRUE(Record("__newfont1").IsUndefined());
  // The name contains "__newfont" but does not begin with it, so the font is added, unlike
  // "__newfont1" above.
  EXPECT_FALSE(Record("fnt__newfont").IsUndefined());
  // The first font added stays the default; the ones added after it do not replace it.
  EXPECT_STREQ(run->Global("__typeset_default_font").Text(), "fnt_a");
}

}  // namespace
}  // namespace game_test
