// The runtime's answers the font loaders build on, over the fixture's assets: assets found by
// name, where fonts and sprite frames lie on their pages, and show_error's catchable report.
#include <gtest/gtest.h>

#include "tests/game/text/TypesetTestSupport.h"

namespace game_test {
namespace {

using TypesetAssetQueries = TypesetFontTest;

// An index only means something together with its kind: 0 is the index of rm_typeset here and also
// that of a font in the next test. A name that no asset has answers -1 to both queries instead of
// raising an error.
TEST_F(TypesetAssetQueries, AssetsAreFoundByNameWithTheirKind) {
  const struct {
    const char* name;
    double type, index;
  } cases[] = {{"spr_glyphs", 1, kGlyphSprite}, {"fnt__newfont", 7, 2}, {"rm_typeset", 3, 0}, {"nothing", -1, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(CallBuiltin("asset_get_type", {c.name}).Real(), c.type) << c.name;
    EXPECT_EQ(CallBuiltin("asset_get_index", {c.name}).Real(), c.index) << c.name;
  }
}

TEST_F(TypesetAssetQueries, PagePlacesOfFontsAndFrames) {
  // Each sheet font has a page of its own: its image is the whole page.
  const ksl::Value uvs = CallBuiltin("font_get_uvs", {0});
  ASSERT_EQ(CallBuiltin("array_length", {uvs}).Int(), 4);
  // Left, top, right and bottom as fractions of the page, so a full page runs from 0 to 1 on both
  // axes.
  const double whole[] = {0, 0, 1, 1};
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(CallBuiltin("array_get", {uvs, k}).Real(), whole[k]) << k;
  EXPECT_EQ(CallBuiltin("texture_get_texel_width", {CallBuiltin("font_get_texture", {0})}).Real(), 1.0 / kSheetWidth);
  // A frame's 8 values; frames wrap, and a texture's own uvs are its entry's.
  const ksl::Value frame0 = CallBuiltin("sprite_get_uvs", {kGlyphSprite, 0});
  // Frame 3 wraps onto frame 0 only while the sprite's frame count divides 3, so adding frames to
  // the fixture's sprite can break this comparison.
  const ksl::Value frame3 = CallBuiltin("sprite_get_uvs", {kGlyphSprite, 3});
  ASSERT_EQ(CallBuiltin("array_length", {frame0}).Int(), 8);
  for (int32_t k = 0; k < 8; ++k) {
    EXPECT_EQ(CallBuiltin("array_get", {frame3, k}).Real(), CallBuiltin("array_get", {frame0, k}).Real()) << k;
  }
  // Value 6 is the share of the frame's width kept after trimming; 1 means no columns were cut
  // off.
  EXPECT_EQ(CallBuiltin("array_get", {frame0, 6}).Real(), 1);
  EXPECT_LT(CallBuiltin("array_get", {frame0, 0}).Real(), CallBuiltin("array_get", {frame0, 2}).Real());
  const ksl::Value texture = CallBuiltin("sprite_get_texture", {kGlyphSprite, 0});
  const ksl::Value entry = CallBuiltin("texture_get_uvs", {texture});
  for (int32_t k = 0; k < 8; ++k) {
    EXPECT_EQ(CallBuiltin("array_get", {entry, k}).Real(), CallBuiltin("array_get", {frame0, k}).Real()) << k;
  }
}

// Each handler is called directly, so its exception arrives in this test. show_error must stay
// catchable even with its abort argument true, and its message must come back unaltered, line
// breaks and trailing space included.
TEST_F(TypesetAssetQueries, BadAssetsAreScriptErrors) {
  const struct {
    const char* builtin;
    std::vector<ksl::Value> args;
    const char* message;
  } cases[] = {{"font_get_uvs", {9}, "trying to get texture from non-existing font"},
               {"font_get_texture", {9}, "trying to get texture from non-existing font"},
               {"sprite_get_uvs", {9, 0}, "Trying to get texture from non-existing sprite."},
               {"sprite_get_texture", {9, 0}, "Trying to get texture from non-existing sprite."},
               {"show_error", {"Typeset:\nfailed\n ", true}, "Typeset:\nfailed\n "}};
  for (const auto& c : cases) {
    int32_t id = -1;
    BuiltinFunctionHandler handler = nullptr;
    ASSERT_TRUE(Function_FindByName(c.builtin, &id)) << c.builtin;
    Function_GetEntry(id, nullptr, &handler, nullptr);
    // The rows are const and the handler takes a mutable pointer to the first of its contiguous
    // arguments, hence the copy. Every row needs at least one argument, since values[0] is read
    // unconditionally.
    std::vector<ksl::Value> values = c.args;
    ksl::Value result;
    try {
      handler(result.Raw(), g_GlobalObject, g_GlobalObject, int32_t(values.size()), values[0].Raw());
      // Reached only when the handler returns normally; the failure is recorded and the remaining
      // rows still run.
      ADD_FAILURE() << c.builtin << " raised nothing";
    } catch (const KVKSLException& e) {
      ksl::Value error(e.Value());
      EXPECT_STREQ(CallBuiltin("variable_struct_get", {error, "message"}).Text(), c.message) << c.builtin;
    }
  }
}

}  // namespace
}  // namespace game_test
