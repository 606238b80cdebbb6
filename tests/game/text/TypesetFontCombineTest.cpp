// Combining fonts: records made in the test with glyphs of chosen vertical extents.
#include <gtest/gtest.h>

#include "tests/game/text/TypesetTestSupport.h"

namespace game_test {
namespace {

using TypesetFontCombine = TypesetFontTest;

// Two tests drive typeset_font_combine over fonts assembled by hand, so the positions they expect
// follow from a few chosen numbers. MakeFont registers a record through the font constructor and
// fills its map, the script under test registers a further record from the names it is given, and
// Glyph and At read single slots back out of that record. One test checks placement and which
// source supplies a shared character, the other the refusals and the record they leave behind.
// Sources must be registered before the combine call that names them.
struct Span {
  int32_t code;
  double y, height;
};

// A registered font of `type` whose map holds one glyph per span (the code stands in the string
// slot too, so a copy's origin can be told apart by its x offset, which carries `tag`).
void MakeFont(const char* name, const char* type, const std::vector<Span>& spans, double tag, ksl::Value range = {}) {
  // The constructor puts the record into the registry under `name`, which is how the combine
  // script finds it later. It leaves glyphs_map undefined, so the map has to be made and attached
  // here.
  const ksl::Value record = CallScript(ksl_Script___typeset_class_font, {name, type});
  const ksl::Value map = CallBuiltin("ds_map_create", {});
  CallBuiltin("variable_struct_set", {record, "glyphs_map", map});
  CallBuiltin("variable_struct_set", {record, "msdf_range", range});
  for (const Span& s : spans) {
    const ksl::Value glyph = CallBuiltin("array_create", {12, 0});
    // Slots 0 to 6 in order: code, code again, width 4, height, x offset (the tag), y offset,
    // advance 5. The remaining five of the 12 keep the 0 from array_create.
    const double slots[] = {double(s.code), double(s.code), 4, s.height, tag, s.y, 5};
    for (int32_t k = 0; k < 7; ++k) CallBuiltin("array_set", {glyph, k, slots[k]});
    CallBuiltin("ds_map_set", {map, s.code, glyph});
  }
}

ksl::Value Glyph(const ksl::Value& record, int32_t code) {
  return CallBuiltin("ds_map_find_value", {CallBuiltin("variable_struct_get", {record, "glyphs_map"}), code});
}
double At(const ksl::Value& glyph, int32_t slot) { return CallBuiltin("array_get", {glyph, slot}).Real(); }

// A glyph's new y is the lowest top among the sources, plus half the spare height, plus its
// distance below its own font's top. For A with C the union is -4..10, 14 high, and each font is
// 10 high, so both start at -4 + 14/2 - 10/2 = -2. The half is an integer division, hence 3 div 2
// = 1 for D in E.
TEST_F(TypesetFontCombine, EachSourceIsCentredInTheCombinedHeightAndTheFirstListedWins) {
  MakeFont("A", "standard", {{'x', 0, 10}, {'s', 0, 4}}, 1);
  MakeFont("B", "sprite", {{'y', 0, 20}, {'s', 2, 3}}, 2);
  MakeFont("C", "standard", {{'z', -4, 10}}, 3);
  MakeFont("D", "standard", {{'w', 0, 8}}, 4);
  MakeFont("E", "standard", {{'v', 0, 11}}, 5);
  struct Case {
    const char* what;
    std::vector<ksl::Value> args;
    std::vector<std::pair<int32_t, std::pair<double, double>>> glyphs;  // code -> (tag, y offset)
  };
  const std::vector<Case> cases = {
      {"A 0..10 with B 0..20", {"AB", "A", "B"}, {{'x', {1, 5}}, {'s', {1, 5}}, {'y', {2, 0}}}},
      {"A 0..10 with C -4..6", {"AC", "A", "C"}, {{'x', {1, -2}}, {'s', {1, -2}}, {'z', {3, -2}}}},
      {"height 8 in 11: 3 div 2", {"DE", "D", "E"}, {{'w', {4, 1}}, {'v', {5, 0}}}},
      {"a source twice", {"AA", "A", "A"}, {{'x', {1, 0}}, {'s', {1, 0}}}},
  };
  for (const Case& c : cases) {
    CallWith(ksl_Script_typeset_font_combine, c.args);
    EXPECT_TRUE(TypesetErrors().empty()) << c.what << ::testing::PrintToString(TypesetErrors());
    const ksl::Value record = Record(c.args[0].Text());
    EXPECT_STREQ(Member(record, "type").Text(), "runtime") << c.what;
    // The size catches characters beyond the expected ones: the shared 's' counts once, and so do
    // both glyphs of A when it is listed twice.
    EXPECT_EQ(CallBuiltin("ds_map_size", {Member(record, "glyphs_map")}).Int(), int32_t(c.glyphs.size())) << c.what;
    for (const auto& [code, expected] : c.glyphs) {
      const ksl::Value g = Glyph(record, code);
      EXPECT_EQ(At(g, 4), expected.first) << c.what << " " << char(code);
      EXPECT_EQ(At(g, 5), expected.second) << c.what << " " << char(code);
    }
  }
  // The combined glyphs are copies: the source's own stay where they were.
  EXPECT_EQ(At(Glyph(Record("A"), 'x'), 5), 0);
}

// The new record is registered before its sources are looked at, so a refused source still leaves
// a "runtime" record under the new name. Only a bad or taken new name stops the call before that.
TEST_F(TypesetFontCombine, KindsAndNamesAreChecked) {
  MakeFont("A", "standard", {{'x', 0, 10}}, 1);
  MakeFont("M4", "msdf", {{'m', 0, 10}}, 2, 4);
  MakeFont("N4", "runtime msdf", {{'n', 0, 10}}, 3, 4);
  MakeFont("M8", "msdf", {{'o', 0, 10}}, 4, 8);
  const std::string notAName = "Fonts should be specified using their name as a string.\n(Input was an invalid datatype)";
  struct Case {
    const char* what;
    std::vector<ksl::Value> args;
    std::string error;  // empty: none
    const char* type;   // the new record's type; nullptr: none registered
  };
  const std::vector<Case> cases = {
      {"only a name", {"only"}, "", "runtime"},
      {"two MSDF fonts of range 4", {"field", "M4", "N4"}, "", "runtime msdf"},
      {"MSDF with standard", {"mixed", "M4", "A"}, "Cannot combine MSDF fonts with other types of fonts", "runtime"},
      {"ranges 4 and 8", {"ranges", "M4", "M8"}, "Combined MSDF fonts must have the same pxrange", "runtime"},
      {"a source unknown", {"unknown", "A", "nope"},
       "Font \"nope\" doesn't exist. Ensure input fonts exist before combining them together", "runtime"},
      {"a source not a name", {"numeric", "A", 3}, notAName, "runtime"},
      {"the new name not a name", {7, "A"}, notAName, nullptr},
      {"the new name taken", {"A", "M4"}, "New font name \"A\" already exists as a font", "standard"},
  };
  for (const Case& c : cases) {
    // Errors accumulate across calls, and the comparison below is with the whole list, so it has
    // to start empty for each case.
    TypesetErrors().clear();
    CallWith(ksl_Script_typeset_font_combine, c.args);
    if (c.error.empty()) {
      EXPECT_TRUE(TypesetErrors().empty()) << c.what << ::testing::PrintToString(TypesetErrors());
    } else {
      EXPECT_EQ(TypesetErrors(), std::vector<std::string>{c.error}) << c.what;
    }
    // The lookup uses the first argument as it was passed, so for the name 7 it also shows that
    // nothing was registered under the number.
    const ksl::Value record = CallBuiltin("ds_map_find_value", {Fonts(), c.args[0]});
    if (c.type == nullptr) {
      EXPECT_TRUE(record.IsUndefined()) << c.what;
      continue;
    }
    EXPECT_STREQ(Member(record, "type").Text(), c.type) << c.what;
  }
  const ksl::Value field = Record("field");
  EXPECT_EQ(Member(field, "msdf_range").Real(), 4);
  EXPECT_EQ(CallBuiltin("ds_map_size", {Member(field, "glyphs_map")}).Int(), 2);
  // M4 is a valid source listed first, yet none of its glyphs reach the refused combination.
  EXPECT_EQ(CallBuiltin("ds_map_size", {Member(Record("mixed"), "glyphs_map")}).Int(), 0);
}

}  // namespace
}  // namespace game_test
