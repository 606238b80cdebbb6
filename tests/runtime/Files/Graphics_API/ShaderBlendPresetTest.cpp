// A triangle drawn off-screen through a GLSL shader pair with each blend preset, read back and
// compared with the blend equation worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Shader/ShaderRecord.h"

namespace {

constexpr const char* kVertex =
    "layout(location = 0) in vec3 in_Position;\n"
    "layout(location = 1) in vec4 in_Colour;\n"
    "uniform mat4 kw_Matrices[5];\n"
    "out vec4 v_Colour;\n"
    "void main() {\n"
    "  gl_Position = KV_CLIP(vec4(in_Position, 1.0) * kw_Matrices[4]);\n"
    "  v_Colour = in_Colour;\n"
    "}\n";

constexpr const char* kPixel =
    "in vec4 v_Colour;\n"
    "uniform vec4 u_Tint;\n"
    "out vec4 o_Colour;\n"
    "void main() { o_Colour = v_Colour * u_Tint; }\n";

constexpr uint32_t kSource = 0x80FF40C0;      // red 192, green 64, blue 255, alpha 128
constexpr uint32_t kBackground = 0xFF20A060;  // red 96, green 160, blue 32, opaque

// The pixel the blend equation gives for a preset (every preset adds its two terms).
uint32_t Expected(int preset) {
  auto unit = [](uint32_t colour, int c) { return float((colour >> (8 * c)) & 0xFF) / 255.0f; };
  float sa = unit(kSource, 3);
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    float s = unit(kSource, c), d = unit(kBackground, c);
    bool alpha = c == 3;
    float v;
    switch (preset) {
      case 1:  // source alpha, one
        v = s * sa + d;
        break;
      case 2:  // source alpha, inverse source colour (inverse source alpha for the alpha part)
        v = s * sa + d * (1.0f - (alpha ? sa : s));
        break;
      case 3:  // zero, inverse source colour
        v = d * (1.0f - (alpha ? sa : s));
        break;
      default:  // source alpha, inverse source alpha
        v = s * sa + d * (1.0f - sa);
        break;
    }
    out |= uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f) << (8 * c);
  }
  return out;
}

TEST_F(GpuStateTest, EachBlendPresetBlendsATriangleDrawnThroughAShaderPair) {
  ShaderRecord record;
  record.name = "sh_blend";
  record.sources[kShaderSourceVertex] = kVertex;
  record.sources[kShaderSourcePixel] = kPixel;
  ASSERT_TRUE(ShaderM_Load(&record)) << DebugText();
  ShaderM_SetCurrent(&record);
  GR_SetView(0, 0, kWidth, kHeight, 0);
  const double white[4] = {1, 1, 1, 1};
  ASSERT_TRUE(ShaderM_SetConstantF(ShaderM_FindConstant(&record, "u_Tint"), 4, white));

  const std::vector<TestColourVertex> triangle = {
      {8, 4, 0, kSource}, {56, 4, 0, kSource}, {8, 44, 0, kSource}};
  for (int preset : {0, 1, 2, 3}) {
    SCOPED_TRACE(preset);
    Clear(kBackground);
    RenderStateManager_SetBlendPreset(preset);
    DrawWithShader(ShaderM_GetProgram(&record), triangle);
    ExpectColourNear(PixelAt(16, 12), Expected(preset), 2, "inside the triangle");
    EXPECT_EQ(PixelAt(52, 40), kBackground) << "outside the triangle";
  }
  ShaderM_SetCurrent(nullptr);
}

}  // namespace
