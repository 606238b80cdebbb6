#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"

#include <algorithm>
#include <cmath>

#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"

float g_TextureQuadDepth = 0.0f;

namespace {

struct QuadVertex {  // format 24
  float u, v;
  uint32_t colour;
  float x, y, z;
};

// Whether a quad of alpha 0 leaves every target as it was: the built-in programs draw it (a game
// shader may ignore the vertex alpha), blended with the source weighted by its alpha (or not at
// all) over the destination kept whole, writing neither depth nor stencil.
bool TransparentQuadLeavesTargets() {
  const RenderStateManager& rs = g_RenderStateManager;
  if (!rs.GetRenderState(kRenderStateBlendEnable) || ShaderM_GetCurrent() != nullptr) return false;
  if (rs.GetRenderState(kRenderStateStencilEnable)) return false;
  if (rs.GetRenderState(kRenderStateDepthTest) && rs.GetRenderState(kRenderStateDepthWrite)) return false;
  const int32_t source = rs.GetRenderState(kRenderStateSourceBlend);
  auto keeps = [](int32_t dest) { return dest == kBlendOne || dest == kBlendInverseSourceAlpha; };
  return (source == kBlendSourceAlpha || source == kBlendZero) &&
         keeps(rs.GetRenderState(kRenderStateDestBlend)) &&
         keeps(rs.GetRenderState(kRenderStateDestBlendAlpha));
}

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
  // A fill of the whole window at alpha 0 would cost a full pass of pixels for nothing.
  if (((colour1 | colour2 | colour3 | colour4) >> 24) == 0 && TransparentQuadLeavesTargets()) return true;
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

bool Texture_DrawRects(TexturePage* page, const TextureRect* rects, int32_t count, float dx, float dy,
                       const uint32_t colours[4]) {
  if (((colours[0] | colours[1] | colours[2] | colours[3]) >> 24) == 0 && TransparentQuadLeavesTargets()) return true;
  // At most this many quads a reservation, so that one is never larger than a ring buffer.
  constexpr int32_t kMostQuads = 1024;
  const float z = g_TextureQuadDepth;
  for (const TextureRect* r = rects; r != rects + count;) {
    const int32_t room = VertexBuilder_Room(kPrimTriangleList, page, kVertexFormatTextured) / 6;
    // No room: the next quad starts a batch, as it would alone.
    const int32_t n = std::min({int32_t(rects + count - r), std::max(room, 1), kMostQuads});
    auto* v = static_cast<QuadVertex*>(VertexBuilder_Reserve(kPrimTriangleList, page, kVertexFormatTextured, 6 * n));
    if (!v) return false;
    for (const TextureRect* end = r + n; r != end; ++r, v += 6) {
      const float left = dx + r->left, top = dy + r->top, right = dx + r->right, bottom = dy + r->bottom;
      v[0] = {r->u0, r->v0, colours[0], left, top, z};
      v[1] = {r->u1, r->v0, colours[1], right, top, z};
      v[2] = {r->u1, r->v1, colours[2], right, bottom, z};
      v[3] = v[2];
      v[4] = {r->u0, r->v1, colours[3], left, bottom, z};
      v[5] = v[0];
    }
  }
  return true;
}
