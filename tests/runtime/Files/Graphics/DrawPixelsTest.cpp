// The drawing API on an off-screen device: shapes, clears, user primitives (plain and textured),
// an inverting game shader and the built-in programs' alpha test and fog, read back from the frame
// target pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "runtime/Files/Graphics/BatchDrawTest.h"
#include "runtime/Files/Graphics/DrawSceneSupport.h"
#include "runtime/Files/Graphics/DrawShapesInternal.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Shader/ShaderRecord.h"
#include "runtime/Files/Shader/Shader_Main.h"

namespace {

using DrawPixelsTest = BatchDrawTest;

TEST_F(DrawPixelsTest, ShapesClearsAndPrimitivesReadBackExactly) {
  const int32_t texture = draw_scene::MakeTexture();
  ASSERT_GE(texture, 0);
  GR_SetViewport(0, 0, kWidth, kHeight);
  draw_scene::Draw(texture);
  draw_scene::Check([&](int x, int y) { return PixelAt(x, y); });
  Draw_ClearAlpha(0x00FF00, 0.5f);
  EXPECT_EQ(PixelAt(30, 30), 0x7F00FF00u);
}

// A filled circle of one colour is cut into triangles other than the fan from its centre that a
// circle of two colours draws; both cover the same texels of their polygon, whatever its place,
// size and corners. The fan's pixels are told by their red, which blends from one colour to the
// other but never to the black of the clear.
TEST_F(DrawPixelsTest, AFilledCircleOfOneColourCoversTheTexelsOfItsFan) {
  struct Case {
    float x, y, r;
    int32_t precision;
  };
  const Case cases[] = {{31.5f, 23.5f, 20, 24}, {32.3f, 24.7f, 17.61f, 24}, {10.2f, 9.9f, 7.3f, 4},
                        {40, 20, 30, 8},        {20.6f, 30.1f, 22.2f, 28},  {33, 25, 21.4f, 64},
                        {60, 5, 12.7f, 24},     {5.5f, 6.25f, 0.6f, 24},    {30, 20, 80, 40}};
  GR_SetViewport(0, 0, kWidth, kHeight);
  Draw_SetAlpha(1);
  const auto covered = [&] {
    VertexBuilder_Flush();
    std::vector<bool> lit(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) lit[size_t(y) * kWidth + x] = (PixelAt(x, y) & 0xFF) != 0;
    }
    return lit;
  };
  for (const Case& c : cases) {
    Draw_SetCirclePrecision(c.precision);
    Draw_Clear(0xFF000000);
    Draw_CircleColour(c.x, c.y, c.r, 0x0000FF, 0x000080, false);
    const std::vector<bool> fan = covered();
    Draw_Clear(0xFF000000);
    Draw_SetColour(0x0000FF);
    Draw_Circle(c.x, c.y, c.r, false);
    const std::vector<bool> cut = covered();
    EXPECT_NE(std::count(fan.begin(), fan.end(), true), 0) << c.x << "," << c.y << " r " << c.r;
    for (size_t i = 0; i < fan.size(); ++i) {
      ASSERT_EQ(cut[i], fan[i]) << "texel " << i % kWidth << "," << i / kWidth << " of the circle at " << c.x
                                << "," << c.y << " r " << c.r << ", precision " << c.precision;
    }
  }
}

TEST_F(DrawPixelsTest, AnInvertingShaderDrawsTheNegative) {
  ShaderRecord record;
  record.name = "sh_invert";
  record.sources[kShaderSourceVertex] = draw_scene::kColourVertexShader;
  record.sources[kShaderSourcePixel] = draw_scene::kInvertPixelShader;
  ASSERT_TRUE(ShaderM_Load(&record)) << (record.errorText ? record.errorText : "");
  GR_SetViewport(0, 0, kWidth, kHeight);
  Draw_Clear(0xFF000000);  // clears draw with the built-in programs even under a shader
  Shader_SetPending(&record);
  Shader_Apply();
  Draw_SetAlpha(1);
  Draw_SetColour(0x0000FF);
  Draw_Rectangle(0, 0, 20, 20, false);
  Draw_Clear(0xFF000000);
  Draw_Rectangle(0, 0, 20, 20, false);
  VertexBuilder_Flush();
  EXPECT_EQ(PixelAt(5, 5), 0xFFFFFF00u) << "red inverted";
  EXPECT_EQ(PixelAt(30, 30), 0xFF000000u) << "the clear was not inverted";
  Shader_SetPending(nullptr);
  Shader_Apply();
  KV_FREE(record.errorText);
}

// A game shader's uniforms reach each of its draws, and the built-in program draws again after it.
TEST_F(DrawPixelsTest, AGameShadersUniformHoldsForEachDrawAndTheBuiltInsFollow) {
  ShaderRecord record;
  record.name = "sh_tint";
  record.sources[kShaderSourceVertex] = draw_scene::kColourVertexShader;
  record.sources[kShaderSourcePixel] =
      "uniform vec4 u_Tint;\n"
      "in vec4 v_Colour;\n"
      "out vec4 o_Colour;\n"
      "void main() { o_Colour = u_Tint; }\n";
  ASSERT_TRUE(ShaderM_Load(&record)) << (record.errorText ? record.errorText : "");
  GR_SetViewport(0, 0, kWidth, kHeight);
  Draw_Clear(0xFF000000);
  Draw_SetAlpha(1);
  Draw_SetColour(0xFFFFFF);
  Shader_SetPending(&record);
  Shader_Apply();
  const int32_t tint = ShaderM_FindConstant(&record, "u_Tint");
  ASSERT_GE(tint, 0);
  const double red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1};
  ASSERT_TRUE(ShaderM_SetConstantF(tint, 4, red));
  Draw_Rectangle(0, 0, 15, 15, false);
  VertexBuilder_Flush();
  ASSERT_TRUE(ShaderM_SetConstantF(tint, 4, green));
  Draw_Rectangle(16, 0, 31, 15, false);
  VertexBuilder_Flush();
  Shader_SetPending(nullptr);
  Shader_Apply();
  Draw_SetColour(0xFF0000);  // blue
  Draw_Rectangle(32, 0, 47, 15, false);
  VertexBuilder_Flush();
  EXPECT_EQ(PixelAt(8, 8), 0xFF0000FFu);
  EXPECT_EQ(PixelAt(24, 8), 0xFF00FF00u);
  EXPECT_EQ(PixelAt(40, 8), 0xFFFF0000u) << "the built-in program again";
  KV_FREE(record.errorText);
}

// A quad at alpha 0 is queued only where it can change a target: drawn without blending, with a
// blend that does not keep the destination, with depth written or under a game shader.
TEST_F(DrawPixelsTest, AQuadAtAlphaZeroIsLeftOutWhereItCannotChangeATarget) {
  RenderStateManager& rs = g_RenderStateManager;
  struct Case {
    const char* what;
    int32_t state, value;
    bool queued;
  } cases[] = {
      {"blended over the destination", kRenderStateBlendEnable, 1, false},
      {"added to the destination", kRenderStateDestBlend, kBlendOne, false},
      {"not blended", kRenderStateBlendEnable, 0, true},
      {"blended with the destination's colour", kRenderStateDestBlend, kBlendSourceColour, true},
      {"writing depth", kRenderStateDepthWrite, 1, true},
      {"writing stencil", kRenderStateStencilEnable, 1, true},
  };
  GR_SetViewport(0, 0, kWidth, kHeight);
  for (const Case& c : cases) {
    rs.SetRenderState(kRenderStateBlendEnable, 1);
    rs.SetRenderState(kRenderStateDepthTest, 1);
    rs.SetRenderState(kRenderStateDepthWrite, 0);
    rs.PushState();
    rs.SetRenderState(c.state, c.value);
    const int64_t before = VertexBuilder_GetStats().reservations;
    EXPECT_TRUE(Texture_DrawQuad(Shape_WhitePage(), 0, 0, 8, 0, 8, 8, 0, 8, 0, 0, 1, 1, 0xFFFFFF,
                                 0xFFFFFF, 0xFFFFFF, 0xFFFFFF));
    EXPECT_EQ(VertexBuilder_GetStats().reservations - before, c.queued ? 1 : 0) << c.what;
    VertexBuilder_Flush();
    rs.PopState();
  }
  // Not even the blend over the destination is left out under a game shader.
  ShaderRecord record;
  record.name = "sh_invert";
  record.sources[kShaderSourceVertex] = draw_scene::kColourVertexShader;
  record.sources[kShaderSourcePixel] = draw_scene::kInvertPixelShader;
  ASSERT_TRUE(ShaderM_Load(&record)) << (record.errorText ? record.errorText : "");
  Shader_SetPending(&record);
  Shader_Apply();
  const int64_t before = VertexBuilder_GetStats().reservations;
  Texture_DrawQuad(Shape_WhitePage(), 0, 0, 8, 0, 8, 8, 0, 8, 0, 0, 1, 1, 0xFFFFFF, 0xFFFFFF,
                   0xFFFFFF, 0xFFFFFF);
  EXPECT_EQ(VertexBuilder_GetStats().reservations - before, 1);
  VertexBuilder_Flush();
  Shader_SetPending(nullptr);
  Shader_Apply();
  KV_FREE(record.errorText);
}

// A whole clear that would leave the targets as they are is left out, so whatever was drawn
// since the last one, colour or depth, must bring it back: after the second clear the window is
// the clear colour, and a quad drawn at the depth an earlier quad wrote passes a strict test.
TEST_F(DrawPixelsTest, AClearAfterADrawClearsAgainEvenWhenTheLastClearWasTheSame) {
  RenderStateManager& rs = g_RenderStateManager;
  constexpr uint32_t kBlack = 0xFF000000, kGreen = 0xFF00FF00;
  const auto quad = [](uint32_t colour) {
    EXPECT_TRUE(Texture_DrawQuad(Shape_WhitePage(), 0, 0, 16, 0, 16, 16, 0, 16, 0, 0, 1, 1, colour,
                                 colour, colour, colour));
    VertexBuilder_Flush();
  };
  struct Case {
    const char* between;
    bool depthWritten;
  } cases[] = {{"nothing", false}, {"a quad", false}, {"a quad writing depth", true}};
  GR_SetViewport(0, 0, kWidth, kHeight);
  rs.SetRenderState(kRenderStateBlendEnable, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.between);
    Draw_Clear(kBlack);
    if (c.between != cases[0].between) {
      rs.PushState();
      rs.SetRenderState(kRenderStateDepthTest, c.depthWritten);
      rs.SetRenderState(kRenderStateDepthWrite, c.depthWritten);
      quad(0xFFFF0000);
      rs.PopState();
    }
    Draw_Clear(kBlack);
    EXPECT_EQ(PixelAt(8, 8), kBlack);
    rs.PushState();
    rs.SetRenderState(kRenderStateDepthTest, 1);
    rs.SetRenderState(kRenderStateDepthWrite, 1);
    rs.SetRenderState(kRenderStateDepthFunc, int32_t(host::gpu::Comparison::Less));
    quad(kGreen);
    rs.PopState();
    EXPECT_EQ(PixelAt(8, 8), kGreen) << "the depth buffer was cleared again";
  }
}

// Each built-in draw runs the program variant of the alpha test and fog in force: switching either
// on or off between draws of one frame takes effect at the next draw.
TEST_F(DrawPixelsTest, TheAlphaTestAndFogHoldForEachDrawThatHasThem) {
  RenderStateManager& rs = g_RenderStateManager;
  GR_SetViewport(0, 0, kWidth, kHeight);
  Draw_Clear(0xFF000000);
  Draw_SetColour(0xFFFFFF);
  rs.SetRenderState(kRenderStateAlphaTest, 1);
  rs.SetRenderState(kRenderStateAlphaRef, 128);
  Draw_SetAlpha(0.25f);
  Draw_Rectangle(0, 0, 15, 15, false);  // below the reference: discarded
  Draw_SetAlpha(0.75f);
  Draw_Rectangle(16, 0, 31, 15, false);
  rs.SetRenderState(kRenderStateAlphaTest, 0);
  Draw_SetAlpha(0.25f);
  Draw_Rectangle(32, 0, 47, 15, false);
  // Fog that starts behind the drawing covers it whole with the fog colour.
  Draw_SetAlpha(1);
  rs.SetRenderState(kRenderStateFogEnable, 1);
  rs.SetRenderState(kRenderStateFogColour, 0x0000FF);  // red
  rs.SetRenderState(kRenderStateFogStart, RenderState_FromFloat(-2.0f));
  rs.SetRenderState(kRenderStateFogEnd, RenderState_FromFloat(-1.0f));
  Draw_Rectangle(0, 16, 15, 31, false);
  rs.SetRenderState(kRenderStateFogEnable, 0);
  Draw_Rectangle(16, 16, 31, 31, false);
  VertexBuilder_Flush();
  EXPECT_EQ(PixelAt(8, 8), 0xFF000000u) << "the alpha test discarded it";
  EXPECT_EQ(PixelAt(24, 8), 0xBFFFFFFFu);
  EXPECT_EQ(PixelAt(40, 8), 0x3FFFFFFFu) << "without the test it is drawn";
  EXPECT_EQ(PixelAt(8, 24), 0xFF0000FFu) << "fogged";
  EXPECT_EQ(PixelAt(24, 24), 0xFFFFFFFFu) << "without fog";
}

}  // namespace
