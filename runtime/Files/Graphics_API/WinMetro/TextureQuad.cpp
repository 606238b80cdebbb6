#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"

#include <cmath>

#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"

float g_TextureQuadDepth = 0.0f;

namespace {

struct QuadVertex {  // format 24
  float u, v;
  uint32_t colour;
  float x, y, z;
};

}  // namespace

uint32_t Texture_ColourWordTruncated(uint32_t colour, double alpha) {
  double a = alpha * 255.0;
  uint32_t byte = a >= 256.0 ? 255u : a < 0.0 ? 0u : uint32_t(a);
  if (byte > 255u) byte = 255u;
  return (colour & 0xFFFFFFu) | (byte << 24);
}

uint32_t Texture_ColourWordRounded(uint32_t colour, double alpha) {
  double a = alpha * 255.0;
  a = a < 0.0 ? 0.0 : a > 255.0 ? 255.0 : a;
  return (colour & 0xFFFFFFu) | (uint32_t(std::nearbyint(a)) << 24);
}

bool Texture_DrawQuad(TexturePage* page, float x1, float y1, float x2, float y2, float x3,
                      float y3, float x4, float y4, float uLeft, float vTop, float uRight,
                      float vBottom, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                      uint32_t colour4) {
  auto* v = static_cast<QuadVertex*>(
      VertexBuilder_Reserve(kPrimTriangleList, page, kVertexFormatTextured, 6));
  if (!v) return false;
  const float z = g_TextureQuadDepth;
  v[0] = {uLeft, vTop, colour1, x1, y1, z};
  v[1] = {uRight, vTop, colour2, x2, y2, z};
  v[2] = {uRight, vBottom, colour3, x3, y3, z};
  v[3] = v[2];
  v[4] = {uLeft, vBottom, colour4, x4, y4, z};
  v[5] = v[0];
  return true;
}
