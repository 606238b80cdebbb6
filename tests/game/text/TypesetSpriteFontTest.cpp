// Sprite fonts over the fixture's 8 x 8 glyph sprite (frames "A" solid, "B" clear, "C" solid).
#include <gtest/gtest.h>

#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "tests/game/text/TypesetTestSupport.h"

namespace game_test {
namespace {

using TypesetSpriteFont = TypesetFontTest;

// Goes through the font record's glyphs_map, which is keyed by character code and not by frame
// number.
ksl::Value Glyph(const ksl::Value& record, int32_t code) {
  return CallBuiltin("ds_map_find_value", {CallBuiltin("variable_struct_get", {record, "glyphs_map"}), code});
}
// Only for slots that hold numbers. Slot 7 holds the texture and is compared as a value instead.
double At(const ksl::Value& glyph, int32_t slot) { return CallBuiltin("array_get", {glyph, slot}).Real(); }

// Finds the text anywhere inside a message, so whatever the log puts before or after it does not
// matter.
bool Logged(GameRun& run, const std::string& line) {
  for (const std::string& m : run.DebugMessages()) {
    if (m.find(line) != std::string::npos) return true;
  }
  return false;
}

TEST_F(TypesetSpriteFont, EachNewCharacterTakesItsFrameAndTheFirstFontBecomesTheDefault) {
  EXPECT_TRUE(run->Global("__typeset_default_font").IsUndefined());
  Typeset(ksl_Script_typeset_font_add_from_sprite, {"spr_glyphs", "ABA", 2});
  EXPECT_TRUE(TypesetErrors().empty()) << ::testing::PrintToString(TypesetErrors());
  EXPECT_STREQ(run->Global("__typeset_default_font").Text(), "spr_glyphs");
  const ksl::Value record = Record("spr_glyphs");
  EXPECT_STREQ(Member(record, "type").Text(), "sprite");
  EXPECT_STREQ(Member(record, "mapstring").Text(), "ABA");
  EXPECT_EQ(Member(record, "separation").Real(), 2);
  EXPECT_TRUE(Member(record, "glyphs_array").IsUndefined());
  // "A", "B" and the made space; the second "A" (frame 2) is passed over.
  EXPECT_EQ(CallBuiltin("ds_map_size", {Member(record, "glyphs_map")}).Int(), 3);
  const ksl::Value a = Glyph(record, 'A');
  const ksl::Value uvs = CallBuiltin("sprite_get_uvs", {kGlyphSprite, 0});
  // Slots 1 to 6 in order: the code, the frame's width and height, two zero offsets, and the
  // advance, which is the width 8 plus the separation 2.
  const double expected[] = {'A', 8, 8, 0, 0, 10};
  for (int32_t slot = 1; slot <= 6; ++slot) EXPECT_EQ(At(a, slot), expected[slot - 1]) << slot;
  // Slots 8 to 11 repeat the first four entries of sprite_get_uvs for frame 0, the frame that "A"
  // takes.
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(At(a, 8 + k), CallBuiltin("array_get", {uvs, k}).Real()) << k;
  EXPECT_TRUE(CallBuiltin("array_get", {a, 7}) == CallBuiltin("sprite_get_texture", {kGlyphSprite, 0}));
  // The repeated "A" still counts here: three characters stand against three frames, so the
  // warning about a short mapstring must not appear.
  EXPECT_TRUE(Logged(*run, "Typeset:   WARNING! mapString for \"spr_glyphs\" has fewer characters (3) than the sprite (3)") ==
              false);
}

TEST_F(TypesetSpriteFont, AFrameWithoutAnImageGivesAGlyphOnePixelWideAndTheSpriteHigh) {
  // The authoring tool stores a clear frame with no image at all.
  TPageEntry* clear = Sprite_Get(kGlyphSprite)->frameEntries[1];
  // Changes the running game's own page entry, so it has to come before the font is added, when
  // the glyph sizes are read.
  clear->targetWidth = clear->targetHeight = 0;
  Typeset(ksl_Script_typeset_font_add_from_sprite, {"spr_glyphs", "AB", 2});
  const ksl::Value b = Glyph(Record("spr_glyphs"), 'B');
  // The width falls back to 1 while the height stays the sprite's 8. The advance is 1 plus the
  // separation 2, and the four texture coordinates are zero.
  const double expected[] = {'B', 1, 8, 0, 0, 3, 0, 0, 0, 0};
  const int32_t slots[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11};
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(At(b, slots[i]), expected[i]) << slots[i];
  EXPECT_TRUE(Logged(*run, "Typeset:   WARNING! Character 66 (B) for spritefont \"spr_glyphs\" is empty"));
  // Two characters against three frames only warns; the font is registered all the same.
  EXPECT_TRUE(Logged(*run, "Typeset:   WARNING! mapString for \"spr_glyphs\" has fewer characters (2) than the sprite (3)"));
}

TEST_F(TypesetSpriteFont, TheSpaceIsMadeFromTheBoxOrTakesTheGivenWidth) {
  struct Case {
    const char* what;
    std::vector<ksl::Value> args;
    double width, advance;
  };
  // Without a space width the space is the 8 wide box plus the separation 2, and its advance adds
  // the separation once more: 8 + 2 + 2 = 12. A given width of 10 is taken for both with no
  // separation added, even where the mapstring holds a space of its own. The undefined fourth
  // argument keeps the space width unset so that the fifth can be reached.
  const std::vector<Case> cases = {
      {"proportional, no space width", {"spr_glyphs", "A", 2}, 8 + 2, 8 + 4},
      {"fixed width, no space width", {"spr_glyphs", "A", 2, ksl::Value(), false}, 8 + 2, 8 + 4},
      {"a space width", {"spr_glyphs", "A", 2, 10}, 10, 10},
      {"a space in the mapstring and a space width", {"spr_glyphs", "A B", 2, 10}, 10, 10},
  };
  for (const Case& c : cases) {
    // Each case registers the same name, so the record of the case before is taken out first.
    CallBuiltin("ds_map_delete", {Fonts(), "spr_glyphs"});
    CallWith(ksl_Script_typeset_font_add_from_sprite, c.args);
    const ksl::Value space = Glyph(Record("spr_glyphs"), ' ');
    EXPECT_EQ(At(space, 2), c.width) << c.what;
    EXPECT_EQ(At(space, 3), 8) << c.what;
    EXPECT_EQ(At(space, 6), c.advance) << c.what;
  }
  EXPECT_TRUE(TypesetErrors().empty()) << ::testing::PrintToString(TypesetErrors());
}

TEST_F(TypesetSpriteFont, RefusedCallsLeaveTheRegistryAlone) {
  struct Case {
    std::vector<ksl::Value> args;
    std::string error;
  };
  // In order: four characters for three frames, the name of a font, the name of an asset that is a
  // room, and a sprite's index in place of its name.
  const std::vector<Case> cases = {
      {{"spr_glyphs", "ABCD"},
       "mapString for \"spr_glyphs\" has more characters (4) than the sprite (3)\nPlease ensure you have one image in "
       "your sprite for every character"},
      {{"fnt_a", "A"}, "To add a normal font, please use typeset_add_font()"},
      {{"rm_typeset", "A"}, "Sprite \"rm_typeset\" not found in the project"},
      {{kGlyphSprite, "A"},
       "Fonts should be initialised using their name as a string.\n(Input to script was \"1\", which might be sprite "
       "\"spr_glyphs\")"},
  };
  for (const Case& c : cases) {
    TypesetErrors().clear();
    CallWith(ksl_Script_typeset_font_add_from_sprite, c.args);
    // The fixture's error handler returns to the script instead of ending the run, so a list of
    // exactly one message also shows that nothing more was reported after the refusal.
    EXPECT_EQ(TypesetErrors(), std::vector<std::string>{c.error});
  }
  EXPECT_EQ(CallBuiltin("ds_map_size", {Fonts()}).Int(), 0);
  EXPECT_TRUE(run->Global("__typeset_default_font").IsUndefined());
  // typeset_font_add hands a sprite's name on, after saying so.
  TypesetErrors().clear();
  // Only the first message is compared, because the call goes on to the other script and may
  // report more there.
  Typeset(ksl_Script_typeset_font_add, {"spr_glyphs"});
  ASSERT_FALSE(TypesetErrors().empty());
  EXPECT_EQ(TypesetErrors()[0], "To add a spritefont, please use typeset_font_add_from_sprite()");
}

}  // namespace
}  // namespace game_test
