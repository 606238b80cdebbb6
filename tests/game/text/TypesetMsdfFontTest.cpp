// Distance-field fonts over the fixture's 64 x 64 atlas sprite, from description files in the
// test's own folder.
#include <gtest/gtest.h>

#include "tests/game/text/TypesetTestSupport.h"

namespace game_test {
namespace {

using TypesetMsdfFont = TypesetFontTest;

// Looks the glyph up by its character code in the map form; the first test expects the array form
// to stay undefined for these fonts, so a code can't be used as an index here.
ksl::Value Glyph(const ksl::Value& record, int32_t code) {
  return CallBuiltin("ds_map_find_value", {CallBuiltin("variable_struct_get", {record, "glyphs_map"}), code});
}
// For numeric slots only: slot 0 holds the character as text and slot 7 its texture, so the tests
// read those two directly.
double At(const ksl::Value& glyph, int32_t slot) { return CallBuiltin("array_get", {glyph, slot}).Real(); }

// Three kinds of glyph: a space with only an advance, an A with both boxes, and a B with neither.
// The atlas box counts y upwards, so its top (50) is greater than its bottom (20).
const char* const kDescription = R"({"atlas": {"type": "msdf", "size": 32, "distanceRange": 4},
  "metrics": {"lineHeight": 1.25},
  "glyphs": [{"unicode": 32, "advance": 0.25},
             {"unicode": 65, "advance": 0.5, "planeBounds": {"left": 0.125, "top": 0.75},
              "atlasBounds": {"left": 10, "bottom": 20, "right": 30, "top": 50}},
             {"unicode": 66, "advance": 0.51}]})";

TEST_F(TypesetMsdfFont, GlyphsTakeTheirAtlasBoxesInsetByAPixelAndEmsScaleBySize) {
  WriteKv("atlas.json", kDescription);
  Typeset(ksl_Script_typeset_font_add_msdf, {"fnt_field", kAtlasSprite, "atlas.json"});
  EXPECT_TRUE(TypesetErrors().empty()) << ::testing::PrintToString(TypesetErrors());
  const ksl::Value record = Record("fnt_field");
  EXPECT_STREQ(Member(record, "type").Text(), "msdf");
  EXPECT_EQ(Member(record, "msdf_range").Real(), 4);
  EXPECT_TRUE(Member(record, "glyphs_array").IsUndefined());
  EXPECT_STREQ(run->Global("__typeset_default_font").Text(), "fnt_field");

  // The sprite may fill only part of its texture page, so expected coordinates are interpolated
  // between its edges: atlas x 0 gives uL, 64 gives uR, and 11 gives uL plus 11/64 of the width.
  const ksl::Value uvs = CallBuiltin("sprite_get_uvs", {kAtlasSprite, 0});
  const double uL = CallBuiltin("array_get", {uvs, 0}).Real(), vT = CallBuiltin("array_get", {uvs, 1}).Real();
  const double uR = CallBuiltin("array_get", {uvs, 2}).Real(), vB = CallBuiltin("array_get", {uvs, 3}).Real();
  auto u = [&](double x) { return uL + (uR - uL) * x / kAtlasSize; };
  auto v = [&](double y) { return vT + (vB - vT) * y / kAtlasSize; };

  // l 11, t 15, r 29, b 43; x offset 32 x 0.125, y offset 32 - 32 x 0.75; advance 0.5 x 32.
  const ksl::Value a = Glyph(record, 'A');
  EXPECT_STREQ(CallBuiltin("array_get", {a, 0}).Text(), "A");
  // Slots 1 to 6 in order: code, width, height, x offset, y offset, advance. The rows flip to
  // top-down and move in by one, so top is 64 - 50 + 1 = 15 and bottom 64 - 20 - 1 = 43; the size
  // is then 29 - 11 = 18 by 43 - 15 = 28.
  const double expectedA[] = {'A', 18, 28, 4, 8, 16};
  for (int32_t slot = 1; slot <= 6; ++slot) EXPECT_EQ(At(a, slot), expectedA[slot - 1]) << slot;
  EXPECT_TRUE(CallBuiltin("array_get", {a, 7}) == CallBuiltin("sprite_get_texture", {kAtlasSprite, 0}));
  EXPECT_DOUBLE_EQ(At(a, 8), u(11));
  EXPECT_DOUBLE_EQ(At(a, 9), v(15));
  EXPECT_DOUBLE_EQ(At(a, 10), u(29));
  EXPECT_DOUBLE_EQ(At(a, 11), v(43));

  // No boxes: size 0 at the frame's corner; 0.51 x 32 = 16.32 rounds to 16.
  const ksl::Value b = Glyph(record, 'B');
  const double expectedB[] = {'B', 0, 0, 0, 0, 16};
  for (int32_t slot = 1; slot <= 6; ++slot) EXPECT_EQ(At(b, slot), expectedB[slot - 1]) << slot;
  // Left equals right and top equals bottom, so the glyph samples an empty rectangle but still
  // advances the text.
  EXPECT_DOUBLE_EQ(At(b, 8), uL);
  EXPECT_DOUBLE_EQ(At(b, 10), uL);
  EXPECT_DOUBLE_EQ(At(b, 9), vT);
  EXPECT_DOUBLE_EQ(At(b, 11), vT);

  // The space is as wide as its advance and as high as a line (32 x 1.25).
  const ksl::Value space = Glyph(record, ' ');
  // The space has no boxes either, yet unlike B it must not end up with size 0: 0.25 x 32 = 8.
  EXPECT_EQ(At(space, 2), 8);
  EXPECT_EQ(At(space, 3), 40);
}

// All cases reuse one font name, which works only because a failed load leaves it free; otherwise
// the next case would report a redefinition instead of its own fault.
TEST_F(TypesetMsdfFont, AFaultyDescriptionIsAnErrorNamingTheFileAndRegistersNothing) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file at all
    const char* error;
  };
  // A path in a message counts glyphs from 0, so "glyphs/1/advance" is the second entry, placed
  // after a valid one to prove the index. The last case has no space glyph either, yet expects
  // only the box error, so a missing member must be reported first.
  const std::vector<Case> cases = {
      {"no file", nullptr, "Could not find MSDF description \"<dir>bad.json\""},
      {"not JSON", "{\"atlas\": {\"size\": 32", "Failed to decode JSON for \"<dir>bad.json\""},
      {"no atlas size", R"({"atlas": {"distanceRange": 4}, "metrics": {"lineHeight": 1}, "glyphs": []})",
       "MSDF description \"<dir>bad.json\" has no \"atlas/size\""},
      {"no metrics", R"({"atlas": {"size": 32, "distanceRange": 4}, "glyphs": []})",
       "MSDF description \"<dir>bad.json\" has no \"metrics\""},
      {"glyphs not a list", R"({"atlas": {"size": 32, "distanceRange": 4}, "metrics": {"lineHeight": 1}, "glyphs": 3})",
       "MSDF description \"<dir>bad.json\" has no \"glyphs\""},
      {"a glyph without an advance",
       R"({"atlas": {"size": 32, "distanceRange": 4}, "metrics": {"lineHeight": 1},
           "glyphs": [{"unicode": 32, "advance": 0.25}, {"unicode": 65}]})",
       "MSDF description \"<dir>bad.json\" has no \"glyphs/1/advance\""},
      {"an atlas box without its top",
       R"({"atlas": {"size": 32, "distanceRange": 4}, "metrics": {"lineHeight": 1},
           "glyphs": [{"unicode": 65, "advance": 1, "atlasBounds": {"left": 1, "right": 2, "bottom": 3}}]})",
       "MSDF description \"<dir>bad.json\" has no \"glyphs/0/atlasBounds/top\""},
  };
  const std::string directory = run->Global("__typeset_font_directory").Text();
  for (const Case& c : cases) {
    // Drops the previous case's file, so a case with no text really finds none; removing a file
    // that isn't there is no error.
    std::filesystem::remove(dir / "bad.json");
    if (c.text != nullptr) WriteKv("bad.json", c.text);
    TypesetErrors().clear();
    Typeset(ksl_Script_typeset_font_add_msdf, {"fnt_field", kAtlasSprite, "bad.json"});
    std::string expected = c.error;
    // The 5 is the length of "<dir>". Each expected message must contain that mark, since replace
    // throws when find returns npos.
    expected.replace(expected.find("<dir>"), 5, directory);
    // Comparing the whole list also proves that one fault gives exactly one error, with no
    // follow-ups.
    EXPECT_EQ(TypesetErrors(), std::vector<std::string>{expected}) << c.what;
    EXPECT_FALSE(CallBuiltin("ds_map_exists", {Fonts(), "fnt_field"}).Truth()) << c.what;
    EXPECT_TRUE(run->Global("__typeset_default_font").IsUndefined()) << c.what;
  }
}

// A missing space is reported, but the font still keeps its name: the second load, with a good
// description, is refused as a redefinition.
TEST_F(TypesetMsdfFont, ADescriptionWithoutASpaceIsAnErrorAndAFontNameIsNotTakenTwice) {
  WriteKv("nospace.json", R"({"atlas": {"size": 32, "distanceRange": 4}, "metrics": {"lineHeight": 1},
                              "glyphs": [{"unicode": 65, "advance": 0.5}]})");
  Typeset(ksl_Script_typeset_font_add_msdf, {"fnt_field", kAtlasSprite, "nospace.json"});
  EXPECT_EQ(TypesetErrors(),
            std::vector<std::string>{"Space character not found in character string for MSDF font \"fnt_field\""});
  WriteKv("atlas.json", kDescription);
  // Without this the space error would still head the list and the comparison below would fail.
  TypesetErrors().clear();
  Typeset(ksl_Script_typeset_font_add_msdf, {"fnt_field", kAtlasSprite, "atlas.json"});
  EXPECT_EQ(TypesetErrors(), std::vector<std::string>{"Font \"fnt_field\" has already been defined\n\n(Set "
                                                      "TYPESET_WARNING_REDEFINITION to <false> to turn off this error)"});
}

}  // namespace
}  // namespace game_test
