// The tint-black constant of a game shader, on an off-screen device: each slot's dark colour
// (times the draw colour, with the draw alpha) reaches the shader before that slot's triangles,
// so two slots with different dark colours show different tints in one draw.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Animation/SkeletonKit.h"
#include "runtime/Files/Animation/SkeletonPages.h"
#include "runtime/Files/Graphics/BatchDrawTest.h"
#include "runtime/Files/Shader/ShaderRecord.h"

namespace {

// The one region, "white", covers the whole 2 x 2 page. Both attachments end up on it: "white" by
// its own name and "white2" through its path, so the two slots differ only in place and dark
// colour.
const char* const kAtlas = "page.png\nsize: 2,2\nwhite\n  xy: 0, 0\n  size: 2, 2\n";
// "dark" shows red tint-black, "plain" has no dark colour.
const char* const kJson = R"({"bones": [{"name": "root"}],
  "slots": [{"name": "dark", "bone": "root", "attachment": "white", "dark": "ff8000"},
            {"name": "plain", "bone": "root", "attachment": "white2"}],
  "skins": [{"name": "default", "attachments": {
    "dark": {"white": {"x": -6, "width": 8, "height": 8}},
    "plain": {"white2": {"path": "white", "x": 6, "width": 8, "height": 8}}}}]})";

constexpr const char* kVertex =
    "layout(location = 0) in vec3 in_Position;\n"
    "layout(location = 1) in vec4 in_Colour;\n"
    "layout(location = 4) in vec2 in_TextureCoord;\n"
    "uniform mat4 kw_Matrices[5];\n"
    "void main() { gl_Position = KV_CLIP(vec4(in_Position, 1.0) * kw_Matrices[4]); }\n";
// Shows the tint's colour, opaque.
constexpr const char* kPixel =
    "uniform vec4 kw_SpineTintBlackColour;\n"
    "out vec4 o_Colour;\n"
    "void main() { o_Colour = vec4(kw_SpineTintBlackColour.rgb, 1.0); }\n";

// Owns the texture, the page object, the sprite and the shader record as members. The atlas and
// the shader state point into these members, so TearDown has to undo those links before the
// members are destroyed.
class SkeletonTintTest : public BatchDrawTest {
 protected:
  void SetUp() override {
    BatchDrawTest::SetUp();
    const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    texture = Texture_CreateFromImage(2, 2, white, sizeof white);
    ASSERT_GE(texture, 0);
    sprite.atlas = spAtlas_create(kAtlas, int(std::strlen(kAtlas)), "", nullptr);
    ASSERT_NE(sprite.atlas, nullptr);
    // The page object the atlas came with is on the heap and would leak once its pointer is
    // replaced, so it is deleted first. The member `page` takes its place and carries the texture
    // made above.
    delete static_cast<SkeletonPageTexture*>(sprite.atlas->pages[0].rendererObject);
    sprite.atlas->pages[0].rendererObject = &page;
    page = SkeletonPageTexture{nullptr, texture, 1};
    sprite.json = spSkeletonJson_create(sprite.atlas);
    // The atlas comes first because the JSON reader looks up each attachment's region in it while
    // reading.
    sprite.data = spSkeletonJson_readSkeletonData(sprite.json, kJson, int(std::strlen(kJson)));
    ASSERT_TRUE(sprite.IsValid()) << sprite.json->error;
    record.name = "sh_tint";
    record.sources[kShaderSourceVertex] = kVertex;
    record.sources[kShaderSourcePixel] = kPixel;
    ASSERT_TRUE(ShaderM_Load(&record)) << (record.errorText ? record.errorText : "");
    GR_SetViewport(0, 0, kWidth, kHeight);
  }
  void TearDown() override {
    // The page object is a member, not a heap block, so the atlas must let go of it before the
    // sprite is destroyed. The null check covers a SetUp that stopped before the atlas was made,
    // since TearDown still runs then.
    if (sprite.atlas != nullptr) sprite.atlas->pages[0].rendererObject = nullptr;
    // Applying a null shader takes the record out of use while it and the device still exist.
    Shader_SetPending(nullptr);
    Shader_Apply();
    KV_FREE(record.errorText);
    BatchDrawTest::TearDown();
  }
  // The skeleton at (32, 24), then the batch drawn.
  void Draw(uint32_t colour, float alpha) {
    sprite.DrawAnimated(nullptr, nullptr, nullptr, 0, 32, 24, 1, 1, 0, colour, alpha, nullptr);
    // Without the flush the triangles could still wait in the batch when a test reads pixels or
    // the constant.
    VertexBuilder_Flush();
  }
  // Points at the value stored in the program, not at a copy, so after a Draw it shows what the
  // last slot sent. Null when there is no program or the constant is not found.
  const float* Tint() {
    const ShaderProgram* p = ShaderM_GetProgram(&record);
    const int32_t i = ShaderM_FindConstant(&record, "kw_SpineTintBlackColour");
    return p != nullptr && i >= 0 ? reinterpret_cast<const float*>(p->uniforms[i].data) : nullptr;
  }

  int32_t texture = -1;
  SkeletonPageTexture page{};
  CSkeletonSprite sprite;
  ShaderRecord record;
};

TEST_F(SkeletonTintTest, EachSlotSendsItsDarkColourTimesTheDrawColourBeforeItsTriangles) {
  Draw_Clear(0xFF202020);
  Shader_SetPending(&record);
  Shader_Apply();
  Draw(0xFFFFFF, 1);
  // The dark quad is 8 wide and centred at 32 - 6 = 26, the plain one at 32 + 6 = 38. Pixels hold
  // red in the low byte, so ff8000 reads back as 0xFF0080FF.
  EXPECT_EQ(PixelAt(26, 24), 0xFF0080FFu) << "the dark slot: its tint-black";
  EXPECT_EQ(PixelAt(38, 24), 0xFF000000u) << "the slot without dark colour: black";
  EXPECT_EQ(PixelAt(32, 5), 0xFF202020u) << "outside the slots";

  // The draw colour scales the dark colour; the draw alpha is the tint's alpha.
  Draw(0x0000FF, 0.5f);
  const float* tint = Tint();
  ASSERT_NE(tint, nullptr);
  EXPECT_FLOAT_EQ(tint[0], 0) << "the last slot has no dark colour";
  EXPECT_FLOAT_EQ(tint[3], 0.5f);
  // Red is 1 x 1 and green 0.5 x 0, which leaves pure red. The pixel shader writes alpha 1, so the
  // draw alpha of 0.5 does not show here, only in tint[3].
  EXPECT_EQ(PixelAt(26, 24), 0xFF0000FFu) << "dark red x draw red; dark green x no draw green";
}

TEST_F(SkeletonTintTest, WithoutTheConstantOrAShaderNothingIsSent) {
  Draw(0xFFFFFF, 1);
  EXPECT_EQ(PixelAt(26, 24), 0xFFFFFFFFu) << "no shader: the white page as drawn";
  Shader_SetPending(&record);
  Shader_Apply();
  Draw(0xFFFFFF, 1);
  EXPECT_EQ(PixelAt(26, 24), 0xFF0080FFu) << "a shader set after a draw without one gets its tint";
}

}  // namespace
