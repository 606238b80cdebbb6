// In-line pictures on the default data's run: a sprite tag writes one quad per frame with the
// frame's texture coordinates and the packed animation data, a still frame one quad, a sprite of
// too many frames is traced; a surface tag writes one quad over the whole surface and advances
// the pen by its scaled width.
#include <algorithm>
#include <cmath>

#include "tests/game/text/TypesetModelTestSupport.h"

namespace game_test {
namespace {

// sprite_8: 4 frames; sprite_146: 144 frames (the default data's unnamed slots take these names).
constexpr const char* kFourFrames = "sprite_8";
constexpr const char* kManyFrames = "sprite_146";

class TypesetInline : public TypesetModelTest {
 protected:
  void SetUp() override {
    TypesetModelTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    MakeFont("fnt_i", Printable(4, 10), true);
  }
  // The first vertices of the quads of the first page: a sprite's carry sprite data, a glyph's
  // and a surface's none (a sprite may share the font's texture page).
  std::vector<Vertex> QuadsWhere(const ksl::Value& model, bool spriteData) {
    std::vector<Vertex> out;
    for (const std::vector<Vertex>& v : Records(model)) {
      for (size_t q = 0; q + 6 <= v.size(); q += 6) {
        if ((v[q].spriteData != 0) == spriteData) out.push_back(v[q]);
      }
    }
    return out;
  }
  ksl::Value Build(const std::string& text) {
    return Model(Element(text.c_str(), "fnt_i"), ("inline" + std::to_string(count_++)).c_str());
  }
  int32_t count_ = 0;
};

TEST_F(TypesetInline, ASpriteTagWritesItsFramesWithThePackedAnimationData) {
  const ksl::Value sprite = CallBuiltin("asset_get_index", {kFourFrames});
  ASSERT_EQ(CallBuiltin("sprite_get_number", {sprite}).Real(), 4);
  struct Case {
    std::string tag;
    std::vector<float> spriteData;
    std::vector<int32_t> frames;
    float effects;
  } cases[] = {
      {"[sprite_8]", {418048, 418049, 418050, 418051}, {0, 1, 2, 3}, 1},
      {"[sprite_8,2]", {64}, {2}, 0},
      {"[sprite_8,1,0.5]", {512 * 4096 + 256, 512 * 4096 + 257, 512 * 4096 + 258, 512 * 4096 + 259}, {1, 2, 3, 0}, 1},
  };
  for (const Case& c : cases) {
    const ksl::Value model = Build(c.tag + "A");
    // By frame counter: frames on other texture pages sit in records of their own.
    std::vector<Vertex> quads = QuadsWhere(model, true);
    std::sort(quads.begin(), quads.end(), [](const Vertex& a, const Vertex& b) { return a.spriteData < b.spriteData; });
    ASSERT_EQ(quads.size(), c.spriteData.size()) << c.tag;
    for (size_t i = 0; i < quads.size(); ++i) {
      EXPECT_EQ(int64_t(quads[i].spriteData), int64_t(c.spriteData[i])) << c.tag << " quad " << i;
      EXPECT_EQ(quads[i].effects, c.effects) << c.tag;
      const ksl::Value uvs = CallBuiltin("sprite_get_uvs", {sprite, c.frames[i]});
      EXPECT_FLOAT_EQ(quads[i].u, float(At(uvs, 0).Real())) << c.tag << " quad " << i;
      EXPECT_EQ(quads[i].x, quads[0].x) << "one place for every frame";
    }
    EXPECT_EQ(Get(model, "characters").Real(), 2) << c.tag;
    // The glyph after the picture: its width of 16 on, and no animation bit.
    const std::vector<Vertex> glyphs = QuadsWhere(model, false);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs.back().x, 16) << c.tag;
    EXPECT_EQ(glyphs.back().effects, 0) << c.tag;
  }
}

TEST_F(TypesetInline, ASpriteOfSixtyFourFramesOrMoreIsTracedAndWritesSixtyFour) {
  const ksl::Value sprite = CallBuiltin("asset_get_index", {kManyFrames});
  const ksl::Value model = Build(std::string("[") + kManyFrames + "]");
  size_t quads = 0;
  const ksl::Value records = Get(At(Get(model, "pages_array"), 0), "vertex_buffer_array");
  for (int32_t i = 0; i < typeset::Length(records); ++i) {
    quads += recorder->built[Get(At(records, i), "vertex_buffer").Int()].size() / 264;
  }
  EXPECT_EQ(quads, 64u);
  const std::vector<std::string> traces = Traces();
  EXPECT_NE(std::find(traces.begin(), traces.end(),
                      std::string("Typeset: In-line sprites cannot have more than 64 frames (") + kManyFrames + ")"),
            traces.end());
  (void)sprite;
}

TEST_F(TypesetInline, ASurfaceTagDrawsTheWholeSurfaceAtItsScaledSize) {
  const ksl::Value surface = CallBuiltin("surface_create", {100, 50});
  ASSERT_TRUE(CallBuiltin("surface_exists", {surface}).Truth());
  const ksl::Value texture = CallBuiltin("surface_get_texture", {surface});
  const ksl::Value model = Build("[scale,2][surface," + std::to_string(surface.Int()) + "]A");
  const ksl::Value records = Get(At(Get(model, "pages_array"), 0), "vertex_buffer_array");
  std::vector<Vertex> quad;
  for (int32_t i = 0; i < typeset::Length(records); ++i) {
    if (Get(At(records, i), "texture") == texture) quad = Vertices(recorder->built[Get(At(records, i), "vertex_buffer").Int()]);
  }
  ASSERT_EQ(quad.size(), 6u);
  EXPECT_EQ(quad[1].x - quad[2].x, 200);  // bottom-right minus bottom-left
  EXPECT_EQ(quad[1].y - quad[0].y, 100);
  EXPECT_EQ((std::vector<float>{quad[0].u, quad[0].v, quad[1].u, quad[1].v}), (std::vector<float>{0, 0, 1, 1}));
  EXPECT_EQ(quad[0].spriteData, 0);
  const std::vector<Vertex> glyphs = QuadsWhere(model, false);
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0].x == 200 ? glyphs[0].x : glyphs[1].x, 200) << "the pen moved by the surface's scaled width";
  const ksl::Value line = At(Get(At(Get(model, "pages_array"), 0), "lines_array"), 0);
  EXPECT_GE(Get(line, "height").Real(), 100);
  CallBuiltin("surface_free", {surface});
}

}  // namespace
}  // namespace game_test
