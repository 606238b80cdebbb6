// The font record and the glyph and font operations on registered fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/game/text/TypesetTestSupport.h"

// These tests cover a font record from its construction to the operations that read, edit, scale,
// copy and link it. Most load a small layout file under a name, run a script against that name,
// then read the registered record or a glyph slot to see the effect. Scripts report failures by
// appending to a shared error list, which the tests compare in full, so an unexpected message
// fails them as surely as a missing one. The last test calls a plain C++ helper for directory
// names and needs no running game.
KV_DECLARE_SCRIPT(__typeset_font_copy_to);
// Declared outside the namespaces below so that it names the global function; inside them it would
// declare a different one and fail to link.
std::string Typeset_NormaliseFontDirectory(std::string directory);

namespace game_test {
namespace {

using TypesetFontRecord = TypesetFontTest;

// The order of the names is not part of what is tested, so the caller sorts them before comparing.
std::vector<std::string> Names(const ksl::Value& record) {
  std::vector<std::string> out;
  const ksl::Value names = CallBuiltin("variable_struct_get_names", {record});
  for (int32_t i = 0; i < CallBuiltin("array_length", {names}).Int(); ++i) {
    out.push_back(CallBuiltin("array_get", {names, i}).Text());
  }
  return out;
}

// A missing font, character or property yields undefined and adds an error, so a test that ends by
// expecting an empty error list also vouches for its calls to this.
ksl::Value Slot(const char* font, const char* character, int32_t property) {
  return Typeset(ksl_Script_typeset_glyph_get, {font, character, property});
}

// A record is complete from the start: members without a value yet exist and hold undefined, so
// other code can read them without testing for their presence.
TEST_F(TypesetFontRecord, ANewRecordIsRegisteredWithItsDefaults) {
  const ksl::Value record = Typeset(ksl_Script___typeset_class_font, {"fnt_new", "standard"});
  EXPECT_TRUE(Record("fnt_new") == record);
  const std::vector<std::string> expected = {
      "name", "type", "path", "glyphs_map", "glyphs_array", "glyph_min", "glyph_max", "space_width", "mapstring",
      "separation", "msdf_range", "xscale", "yscale", "scale_dist", "style_regular", "style_bold", "style_italic",
      "style_bold_italic"};
  // Only the copy is sorted, because the loop below relies on the positions in `expected`.
  std::vector<std::string> names = Names(record), sorted = expected;
  std::sort(names.begin(), names.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(names, sorted);
  EXPECT_STREQ(Member(record, "name").Text(), "fnt_new");
  EXPECT_STREQ(Member(record, "type").Text(), "standard");
  for (const char* one : {"xscale", "yscale", "scale_dist"}) EXPECT_EQ(Member(record, one).Real(), 1) << one;
  for (const char* edge : {"glyph_min", "glyph_max"}) EXPECT_EQ(Member(record, edge).Real(), 32) << edge;
  for (size_t i = 2; i < expected.size(); ++i) {
    // Skips the members with defaults checked above: 5 and 6 are the glyph range, 11 to 13 the
    // scales. The loop starts at 2 to pass over name and type, so adding a member to the list
    // means adjusting these numbers.
    if (i == 5 || i == 6 || (i >= 11 && i <= 13)) continue;
    EXPECT_TRUE(Member(record, expected[i].c_str()).IsUndefined()) << expected[i];
  }
  // copy_to is shared through the constructor, not a member of its own.
  EXPECT_EQ(record.Object()->FindOwnMemberByName("copy_to"), nullptr);
  EXPECT_NE(record.Object()->FindMemberInChainByName("copy_to"), nullptr);
  // A second record of the name takes the registry's entry; the first stays as it was.
  const ksl::Value second = Typeset(ksl_Script___typeset_class_font, {"fnt_new", "sprite"});
  EXPECT_TRUE(Record("fnt_new") == second);
  EXPECT_STREQ(Member(record, "type").Text(), "standard");
}

TEST_F(TypesetFontRecord, CopyToSharesTheGlyphTableButKeepsNameAndType) {
  WriteKv("one.kv", ObjectLayout({{65, 8, 4, 6, 10, 1, 7}}));
  AddAfresh("fnt_a", "one.kv");
  const ksl::Value source = Record("fnt_a");
  const ksl::Value target = Typeset(ksl_Script___typeset_class_font, {"fnt_copy", "runtime"});
  // The source is the instance the script runs on and the target is its argument; swapping them
  // would overwrite fnt_a with the defaults of the new record.
  CallScript(ksl_Script___typeset_font_copy_to, {target}, source.Object());
  EXPECT_STREQ(Member(target, "name").Text(), "fnt_copy");
  EXPECT_STREQ(Member(target, "type").Text(), "runtime");
  // The new record began with 32, so 65 shows that the range was copied along with the table it
  // belongs to.
  EXPECT_EQ(Member(target, "glyph_min").Real(), 65);
  // The edit goes through the source and is read through the copy. Changing a glyph of either font
  // therefore changes both, unlike a combined font, which owns its glyphs.
  Typeset(ksl_Script_typeset_glyph_set, {"fnt_a", "A", 6, 20});
  EXPECT_EQ(Slot("fnt_copy", "A", 6).Real(), 20);
  EXPECT_TRUE(TypesetErrors().empty()) << ::testing::PrintToString(TypesetErrors());
}

TEST_F(TypesetFontRecord, ScalingMultipliesTheGeometryAndKeepsTheFactors) {
  WriteKv("one.kv", ObjectLayout({{65, 8, 4, 6, 10, 1, 7}}));
  AddAfresh("fnt_a", "one.kv");
  // Slot 8 is a texture coordinate. Scaling resizes the quad on screen but must still sample the
  // same part of the texture, so this value is kept for comparison.
  const double u0 = Slot("fnt_a", "A", 8).Real();
  Typeset(ksl_Script_typeset_font_scale, {"fnt_a", 2, 3});
  const ksl::Value record = Record("fnt_a");
  EXPECT_EQ(Member(record, "xscale").Real(), 2);
  EXPECT_EQ(Member(record, "yscale").Real(), 3);
  // scale_dist is the length of the vector of both factors: 2 and 3 give the root of 4 + 9.
  EXPECT_NEAR(Member(record, "scale_dist").Real(), std::sqrt(13.0), 1e-6);
  // From width 6, height 10, x offset 1, y offset 0 and advance 7: the horizontal slots 2, 4 and 6
  // double and the height in slot 3 triples.
  const std::pair<int32_t, double> scaled[] = {{2, 12}, {3, 30}, {4, 2}, {5, 0}, {6, 14}};
  for (const auto& [slot, value] : scaled) EXPECT_EQ(Slot("fnt_a", "A", slot).Real(), value) << slot;
  EXPECT_EQ(Slot("fnt_a", "A", 8).Real(), u0);
  // Factors multiply: halving again leaves x at 1; a font scaled by 1 and 1 has the length of (1, 1).
  Typeset(ksl_Script_typeset_font_scale, {"fnt_a", 0.5, 1});
  EXPECT_EQ(Member(record, "xscale").Real(), 1);
  EXPECT_EQ(Slot("fnt_a", "A", 2).Real(), 6);
  // This record has no glyph table at all, and scaling it still raises no error. Its scale_dist
  // goes from the default 1 to the root of 2, so scaling by 1 and 1 is not without effect.
  Typeset(ksl_Script___typeset_class_font, {"fnt_plain", "standard"});
  Typeset(ksl_Script_typeset_font_scale, {"fnt_plain", 1, 1});
  EXPECT_NEAR(Member(Record("fnt_plain"), "scale_dist").Real(), std::sqrt(2.0), 1e-6);
  EXPECT_TRUE(TypesetErrors().empty()) << ::testing::PrintToString(TypesetErrors());
}

TEST_F(TypesetFontRecord, SettingAGlyphOrAllOfThemSkipsTheHoles) {
  // Codes 65 to 68 are stored as an array of four, which leaves undefined entries for 'B' and 'C'
  // at indices 1 and 2.
  WriteKv("holes.kv", ObjectLayout({{65, 0, 0, 1, 1, 0, 5}, {68, 0, 0, 1, 1, 0, 5}}));
  AddAfresh("fnt_a", "holes.kv");
  EXPECT_EQ(Typeset(ksl_Script_typeset_glyph_set, {"fnt_a", "A", 6, 3}).Real(), 3);
  // The fifth argument makes the value an amount to add: 3 + 4 = 7. The call returns the resulting
  // value.
  EXPECT_EQ(Typeset(ksl_Script_typeset_glyph_set, {"fnt_a", "A", 6, 4, true}).Real(), 7);
  EXPECT_TRUE(Typeset(ksl_Script_typeset_glyph_set, {"fnt_a", "all", 2, 9}).IsUndefined());
  // -3 is the number behind the language's `all` keyword and works like the string "all". Adding 1
  // takes 'A' from 7 to 8 and 'D' from 5 to 6.
  EXPECT_TRUE(Typeset(ksl_Script_typeset_glyph_set, {"fnt_a", -3, 6, 1, true}).IsUndefined());
  EXPECT_EQ(Slot("fnt_a", "A", 2).Real(), 9);
  EXPECT_EQ(Slot("fnt_a", "D", 2).Real(), 9);
  EXPECT_EQ(Slot("fnt_a", "A", 6).Real(), 8);
  EXPECT_EQ(Slot("fnt_a", "D", 6).Real(), 6);
  const ksl::Value array = Member(Record("fnt_a"), "glyphs_array");
  EXPECT_TRUE(CallBuiltin("array_get", {array, 1}).IsUndefined());
  EXPECT_TRUE(TypesetErrors().empty()) << ::testing::PrintToString(TypesetErrors());
}

// With an array the question is answered by range alone: 'B' lies within 65..68 and counts, 'E' is
// 69 and does not. A true answer is thus no promise that a glyph can be read.
TEST_F(TypesetFontRecord, AHoleCountsAsACharacterButHasNoGlyph) {
  WriteKv("holes.kv", ObjectLayout({{65, 0, 0, 1, 1, 0, 5}, {68, 0, 0, 1, 1, 0, 5}}));
  AddAfresh("fnt_a", "holes.kv");
  EXPECT_TRUE(Typeset(ksl_Script_typeset_font_has_character, {"fnt_a", "B"}).Truth());
  EXPECT_FALSE(Typeset(ksl_Script_typeset_font_has_character, {"fnt_a", "E"}).Truth());
  EXPECT_TRUE(Slot("fnt_a", "B", 2).IsUndefined());
  EXPECT_EQ(TypesetErrors(), std::vector<std::string>{"Character \"B\" not found for font \"fnt_a\""});
  // The map form answers by its keys.
  WriteKv("sparse.kv", ObjectLayout({{65, 0, 0, 1, 1, 0, 5}, {1000, 0, 0, 1, 1, 0, 5}}));
  // The name is loaded again, so the answers below come from the sparse layout. 'B' lies between
  // 65 and 1000 but has no key, so here it is reported as absent.
  AddAfresh("fnt_a", "sparse.kv");
  EXPECT_TRUE(Typeset(ksl_Script_typeset_font_has_character, {"fnt_a", "A"}).Truth());
  EXPECT_FALSE(Typeset(ksl_Script_typeset_font_has_character, {"fnt_a", "B"}).Truth());
}

// Reads of a glyph that is not there are refused with a message, never read past the table.
TEST_F(TypesetFontRecord, GlyphReadsAndWritesCheckTheFontTheCharacterAndTheProperty) {
  WriteKv("one.kv", ObjectLayout({{65, 0, 0, 1, 1, 0, 5}, {66, 0, 0, 1, 1, 0, 5}}));
  AddAfresh("fnt_a", "one.kv");
  struct Case {
    CompiledScriptFunction script;
    std::vector<ksl::Value> args;
    const char* error;
  };
  // The layout holds only codes 65 and 66, so 'z' lies above the range and the space below it.
  // Properties 12 and -1 are the first values outside either end of the 12 slots.
  const std::vector<Case> cases = {
      {ksl_Script_typeset_glyph_get, {"fnt_none", "A", 2}, "Font \"fnt_none\" not found"},
      {ksl_Script_typeset_glyph_get, {"fnt_a", "z", 2}, "Character \"z\" not found for font \"fnt_a\""},
      {ksl_Script_typeset_glyph_get, {"fnt_a", "A", 12}, "Glyph property 12 is not one of 0 to 11"},
      {ksl_Script_typeset_glyph_get, {"fnt_a", "A", -1}, "Glyph property -1 is not one of 0 to 11"},
      {ksl_Script_typeset_glyph_set, {"fnt_none", "A", 2, 1}, "Font \"fnt_none\" not found"},
      {ksl_Script_typeset_glyph_set, {"fnt_a", " ", 2, 1}, "Character \" \" not found for font \"fnt_a\""},
      {ksl_Script_typeset_glyph_set, {"fnt_a", "A", 12, 1}, "Glyph property 12 is not one of 0 to 11"},
      {ksl_Script_typeset_font_scale, {"fnt_none", 2, 2}, "Font \"fnt_none\" not found"},
      {ksl_Script_typeset_font_set_default, {3},
       "The default font should be defined using its name as a string.\n(Input was an invalid datatype)"},
  };
  for (const Case& c : cases) {
    TypesetErrors().clear();
    const ksl::Value result = CallWith(c.script, c.args);
    EXPECT_TRUE(result.IsUndefined()) << c.error;
    EXPECT_EQ(TypesetErrors(), std::vector<std::string>{c.error});
  }
  EXPECT_EQ(Slot("fnt_a", "A", 2).Real(), 1);
}

// The default font is stored without looking it up, so a name that is not registered is accepted.
TEST_F(TypesetFontRecord, TheDefaultFontAndTheStyleFamilyAreNamesOnly) {
  Typeset(ksl_Script_typeset_font_set_default, {"fnt_elsewhere"});
  EXPECT_STREQ(run->Global("__typeset_default_font").Text(), "fnt_elsewhere");
  Typeset(ksl_Script___typeset_class_font, {"fnt_r", "standard"});
  Typeset(ksl_Script___typeset_class_font, {"fnt_b", "standard"});
  // The arguments are regular, bold, italic and bold italic. Both registered fonts receive the
  // whole family, the undefined one stays undefined, and the unregistered name is stored without
  // an error.
  Typeset(ksl_Script_typeset_font_set_style_family, {"fnt_r", "fnt_b", ksl::Value(), "fnt_missing"});
  for (const char* font : {"fnt_r", "fnt_b"}) {
    const ksl::Value record = Record(font);
    EXPECT_STREQ(Member(record, "style_regular").Text(), "fnt_r") << font;
    EXPECT_STREQ(Member(record, "style_bold").Text(), "fnt_b") << font;
    EXPECT_TRUE(Member(record, "style_italic").IsUndefined()) << font;
    EXPECT_STREQ(Member(record, "style_bold_italic").Text(), "fnt_missing") << font;
  }
  EXPECT_TRUE(TypesetErrors().empty()) << ::testing::PrintToString(TypesetErrors());
}

// Only the last character matters: a closing backslash is replaced, while one inside the path
// stays, so "a\b" becomes "a\b/". An empty directory stays empty, since a lone slash would point
// at the root.
TEST(TypesetFontDirectory, ADirectoryThatIsNotEmptyEndsInASlash) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"fonts", "fonts/"}, {"fonts/", "fonts/"}, {"fonts\\", "fonts/"}, {"a\\b", "a\\b/"}};
  for (const auto& [given, expected] : cases) EXPECT_EQ(Typeset_NormaliseFontDirectory(given), expected) << given;
}

}  // namespace
}  // namespace game_test
