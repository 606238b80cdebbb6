// The drawing API on an off-screen device: shapes, clears, user primitives (plain and textured)
// and an inverting game shader, read back from the frame target pixel by pixel.
#include <gtest/gtest.h>

#include "runtime/Files/Graphics/BatchDrawTest.h"
#include "runtime/Files/Graphics/DrawSceneSupport.h"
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

}  // namespace
