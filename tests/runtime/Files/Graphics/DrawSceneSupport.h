// One scene of shapes drawn through the drawing API, and the pixels it must leave, for the
// off-screen and the windowed read-back tests (64 x 48 target, pixel coordinates).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"

namespace draw_scene {

// A shader pair that draws each vertex colour inverted: the vertex stage passes position and
// colour through the world-view-projection matrix.
inline constexpr const char* kColourVertexShader =
    "layout(location = 0) in vec3 in_Position;\n"
    "layout(location = 1) in vec4 in_Colour;\n"
    "uniform mat4 kw_Matrices[5];\n"
    "out vec4 v_Colour;\n"
    "void main() {\n"
    "  gl_Position = KV_CLIP(vec4(in_Position, 1.0) * kw_Matrices[4]);\n"
    "  v_Colour = in_Colour;\n"
    "}\n";
inline constexpr const char* kInvertPixelShader =
    "in vec4 v_Colour;\n"
    "out vec4 o_Colour;\n"
    "void main() { o_Colour = vec4(1.0 - v_Colour.rgb, v_Colour.a); }\n";

// A 2 x 2 texture: red, green / blue, white (red in the low byte).
inline int32_t MakeTexture() {
  const uint32_t texels[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
  return Texture_CreateFromImage(2, 2, texels, sizeof texels);
}

// Clear to dark grey, a filled red rectangle (0,0)-(10,10), a green user triangle list, a
// white line, and the texture stretched over (40,0)-(64,24) as a user strip.
inline void Draw(int32_t texture) {
  Draw_SetAlpha(1);
  Draw_Clear(0xFF202020);
  Draw_SetColour(0x0000FF);
  Draw_Rectangle(0, 0, 10, 10, false);
  Draw_PrimitiveBegin(kPrimTriangleList, -1);
  Draw_VertexColour(0, 20, 0x00FF00, 1);
  Draw_VertexColour(20, 20, 0x00FF00, 1);
  Draw_VertexColour(0, 40, 0x00FF00, 1);
  Draw_PrimitiveEnd();
  Draw_SetColour(0xFFFFFF);
  Draw_Line(24, 44, 34, 44);
  Draw_SetColour(0xFFFFFF);
  Draw_PrimitiveBegin(kPrimTriangleStrip, texture);
  Draw_VertexTexture(40, 0, 0, 0);
  Draw_VertexTexture(64, 0, 1, 0);
  Draw_VertexTexture(40, 24, 0, 1);
  Draw_VertexTexture(64, 24, 1, 1);
  Draw_PrimitiveEnd();
  VertexBuilder_Flush();
}

// Checks the scene through a reader of one pixel (x, y from the top-left, red in the low byte).
inline void Check(const std::function<uint32_t(int, int)>& pixel) {
  const uint32_t grey = 0xFF202020, red = 0xFF0000FF, green = 0xFF00FF00;
  EXPECT_EQ(pixel(0, 0), red);
  EXPECT_EQ(pixel(10, 10), red) << "the rectangle covers its far corner";
  EXPECT_EQ(pixel(11, 5), grey);
  EXPECT_EQ(pixel(5, 11), grey);
  EXPECT_EQ(pixel(2, 22), green);
  EXPECT_EQ(pixel(18, 38), grey) << "outside the triangle";
  EXPECT_EQ(pixel(45, 5), red) << "texel (0, 0)";
  EXPECT_EQ(pixel(60, 5), green) << "texel (1, 0)";
  EXPECT_EQ(pixel(45, 20), 0xFFFF0000u) << "texel (0, 1)";
  EXPECT_EQ(pixel(60, 20), 0xFFFFFFFFu) << "texel (1, 1)";
  EXPECT_EQ(pixel(5, 30), green);
  // The line from (24,44) to (34,44) lands at y 45 (the shape offset); its ends within a pixel.
  auto lit = [&](int x) {
    for (int y = 44; y <= 46; ++y)
      if (pixel(x, y) == 0xFFFFFFFFu) return true;
    return false;
  };
  EXPECT_TRUE(lit(26) && lit(32));
  EXPECT_TRUE(lit(25) || lit(26)) << "start";
  EXPECT_TRUE(lit(33) || lit(34)) << "end";
  EXPECT_FALSE(lit(21));
  EXPECT_FALSE(lit(37));
}

}  // namespace draw_scene
