// Drawing vector frames: stencil masks per clip depth, each placed shape's fill and outline
// triangles with the anti-aliasing fringe kept a constant number of screen pixels wide, and the
// tiled form. Rendering allocates nothing: transformed points go to fixed scratch buffers.
#include <cmath>

#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"
#include "runtime/Files/Shader/Shader_Main.h"
#include "runtime/Files/Shell/ShellServices.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Sprite/VectorSprite.h"
#include "runtime/Platform/Console.h"

namespace {

// Stencil comparisons and operations as the render states number them.
constexpr int32_t kStencilAlways = 8, kStencilEqual = 3;
constexpr int32_t kStencilKeep = 1, kStencilIncrement = 7, kStencilDecrement = 8;
// An edge takes six vertices, so one reservation holds at most 2730 edges, or 16380 vertices.
constexpr int32_t kFringeChunk = 16384 / 6;
// At three vertices a triangle, one reservation holds at most 5461 triangles, or 16383 vertices.
constexpr int32_t kTriangleChunk = 16384 / 3;

struct ColourVertex {
  float x, y, z;
  uint32_t colour;
};
// The field order has to match kVertexFormatTextured, as that of ColourVertex has to match
// kVertexFormatColour. Put and DrawPart tell the two types apart by size alone, 24 bytes against
// 16, so a changed field must keep the sizes different.
struct TexturedVertex {
  float u, v;
  uint32_t colour;
  float x, y, z;
};

// The four process-wide transform buffers, one shape at a time.
float g_FillPoints[kVectorMaxVertices * 2];
// Indexed like g_FillPoints, but filled just for the vertices that have an offset; the reader
// refuses fringe edges that name a vertex beyond those.
float g_FillFringe[kVectorMaxVertices * 2];
float g_OutlinePoints[kVectorMaxVertices * 2];
float g_OutlineFringe[kVectorMaxVertices * 2];

// Colour inputs by channel, channel 0 being the low byte. The pointers borrow the arrays of a
// placed object and stay null until DrawObject sets them in its own copy.
struct Colours {
  int32_t draw[4], fringeDraw[4];
  const int32_t *multiply, *add, *fringeAdd;
};

// What one part (fill or outline) of a subshape draws with.
struct PartStyle {
  // Independent of `textured`: a solid part can still be sent as textured vertices, which then all
  // sample one texel.
  bool solid = true;
  uint32_t colour = 0;
  TexturePage* page = nullptr;
  bool textured = false;
  Matrix4 uv;             // shape position -> texture coordinates (non-solid fills)
  float texelU = 0, texelV = 0;  // the constant texel of a textured solid fill
};

int32_t Clamp255(int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Each channel must already lie in 0..255, or its bits spill into the channels above it.
uint32_t Pack(const int32_t c[4]) {
  return uint32_t(c[0]) | (uint32_t(c[1]) << 8) | (uint32_t(c[2]) << 16) | (uint32_t(c[3]) << 24);
}

// Multiplies are 8.8 fixed point, where 256 means one. A fill byte of 200 drawn with 255 gives 200
// * 255 >> 8 = 199; a multiply of 256 keeps 199 and an add of 10 makes it 209. The sum is clamped
// last, so an add can still bring back what a small multiply took away.
void PartColours(const PartStyle& s, const Colours& c, uint32_t* inner, uint32_t* outer) {
  int32_t in[4], out[4];
  for (int32_t ch = 0; ch < 4; ++ch) {
    if (s.solid) {
      const int32_t fill = int32_t((s.colour >> (8 * ch)) & 0xFF);
      in[ch] = Clamp255((((fill * c.draw[ch]) >> 8) * c.multiply[ch] >> 8) + c.add[ch]);
      out[ch] = Clamp255((((fill * c.fringeDraw[ch]) >> 8) * c.multiply[ch] >> 8) + c.fringeAdd[ch]);
    } else {
      // The texture brings the fill's own colour here, so the vertex colour carries just the draw
      // colour and the object's transform.
      in[ch] = Clamp255(((c.draw[ch] * c.multiply[ch]) >> 8) + c.add[ch]);
      out[ch] = Clamp255(((c.fringeDraw[ch] * c.multiply[ch]) >> 8) + c.fringeAdd[ch]);
    }
  }
  *inner = Pack(in);
  *outer = Pack(out);
}

Matrix4 Scaling(float x, float y) {
  Matrix4 m = Matrix_Identity();
  m.m[0] = x, m.m[5] = y;
  return m;
}
Matrix4 Translation(float x, float y) {
  Matrix4 m = Matrix_Identity();
  m.m[12] = x, m.m[13] = y;
  return m;
}
// The chains below are written in the order the steps apply to a point: the leftmost matrix comes
// first.
Matrix4 Times(const Matrix4& a, const Matrix4& b) {
  Matrix4 out;
  Matrix_Multiply(&out, &a, &b);
  return out;
}

// Treats the matrix as a flat affine map with the translation in m[12] and m[13]; z and w are left
// out. `out` must have room for `count` pairs.
void Transform(const Matrix4& o, const float* in, int32_t count, float* out) {
  const float* m = o.m;
  for (int32_t i = 0; i < count; ++i) {
    const float x = in[2 * i], y = in[2 * i + 1];
    out[2 * i] = x * m[0] + y * m[4] + m[12];
    out[2 * i + 1] = x * m[1] + y * m[5] + m[13];
  }
}

// Moves points that Transform has already placed, so the offset goes through the scale and
// rotation terms alone; adding m[12] and m[13] again would shift the fringe away from its shape.
void FringePoints(const Matrix4& o, const float* points, const float* offsets, int32_t count, float width, float* out) {
  const float* m = o.m;
  for (int32_t i = 0; i < count; ++i) {
    const float dx = offsets[2 * i] * width, dy = offsets[2 * i + 1] * width;
    out[2 * i] = points[2 * i] + dx * m[0] + dy * m[4];
    out[2 * i + 1] = points[2 * i + 1] + dx * m[1] + dy * m[5];
  }
}

// One vertex: target position (px, py), shape position (sx, sy) for the texture coordinates.
template <typename V>
void Put(V* v, const PartStyle& s, float px, float py, float sx, float sy, uint32_t colour) {
  // ColourVertex has no u and v, so this branch has to drop out at compile time for the template
  // to build with both types.
  if constexpr (sizeof(V) == sizeof(TexturedVertex)) {
    if (s.solid) {
      v->u = s.texelU, v->v = s.texelV;
    } else {
      // Taken from the shape position, not the target position, so the picture stays fixed to the
      // shape however the object is placed.
      v->u = sx * s.uv.m[0] + sy * s.uv.m[4] + s.uv.m[12];
      v->v = sx * s.uv.m[1] + sy * s.uv.m[5] + s.uv.m[13];
    }
  }
  v->x = px, v->y = py, v->z = g_CurrentDepth;
  v->colour = colour;
}

// Sends the fringe first, as one quad per edge, then the inner triangles, both as triangle lists
// in chunks. `points` and `fringe` hold the transformed positions, `shape` and `offsets` the
// untransformed ones needed for texture coordinates.
template <typename V>
void DrawPart(const PartStyle& s, const float* shape, const float* points, const float* offsets, const float* fringe,
              int32_t fringeOffsetCount, const uint16_t* fringeEdges, int32_t fringeEdgeCount, const uint16_t* triangles,
              int32_t triangleCount, float fringeWidth, bool antiAlias, uint32_t inner, uint32_t outer) {
  const uint32_t format = sizeof(V) == sizeof(TexturedVertex) ? kVertexFormatTextured : kVertexFormatColour;
  TexturePage* page = sizeof(V) == sizeof(TexturedVertex) ? s.page : nullptr;
  if (antiAlias && fringeEdgeCount > 0 && fringeOffsetCount > 0) {
    for (int32_t start = 0; start < fringeEdgeCount; start += kFringeChunk) {
      const int32_t n = fringeEdgeCount - start < kFringeChunk ? fringeEdgeCount - start : kFringeChunk;
      auto* v = static_cast<V*>(VertexBuilder_Reserve(kPrimTriangleList, page, format, n * 6));
      // A refused reservation gives up the rest of this part, including the inner triangles.
      if (v == nullptr) return;
      for (int32_t e = 0; e < n; ++e) {
        const int32_t a = fringeEdges[2 * (start + e)], b = fringeEdges[2 * (start + e) + 1];
        // Repeats in shape units the move FringePoints made in target units, so the texture runs
        // on across the fringe without a jump.
        const float fax = shape[2 * a] + offsets[2 * a] * fringeWidth, fay = shape[2 * a + 1] + offsets[2 * a + 1] * fringeWidth;
        const float fbx = shape[2 * b] + offsets[2 * b] * fringeWidth, fby = shape[2 * b + 1] + offsets[2 * b + 1] * fringeWidth;
        // The quad is split into (a, b, outer a) and (outer a, b, outer b). The colour blends from
        // `inner` on the shape's edge to `outer` on the far side, and that fade is the smoothing.
        Put(v++, s, points[2 * a], points[2 * a + 1], shape[2 * a], shape[2 * a + 1], inner);
        Put(v++, s, points[2 * b], points[2 * b + 1], shape[2 * b], shape[2 * b + 1], inner);
        Put(v++, s, fringe[2 * a], fringe[2 * a + 1], fax, fay, outer);
        Put(v++, s, fringe[2 * a], fringe[2 * a + 1], fax, fay, outer);
        Put(v++, s, points[2 * b], points[2 * b + 1], shape[2 * b], shape[2 * b + 1], inner);
        Put(v++, s, fringe[2 * b], fringe[2 * b + 1], fbx, fby, outer);
      }
    }
  }
  // 6000 triangles go out as 5461 and then 539. `start` counts triangles, so the index list is
  // entered at 3 * start.
  for (int32_t start = 0; start < triangleCount; start += kTriangleChunk) {
    const int32_t n = triangleCount - start < kTriangleChunk ? triangleCount - start : kTriangleChunk;
    auto* v = static_cast<V*>(VertexBuilder_Reserve(kPrimTriangleList, page, format, n * 3));
    if (v == nullptr) return;
    for (int32_t i = 0; i < n * 3; ++i) {
      const int32_t k = triangles[3 * start + i];
      Put(v++, s, points[2 * k], points[2 * k + 1], shape[2 * k], shape[2 * k + 1], inner);
    }
  }
}

// The fill style of a subshape as a part style; false when the fill draws nothing.
bool FillStyle(const CSprite* sprite, const VectorData& d, const VectorFillStyle& f, const PartStyle& solid,
               const Matrix4& base, PartStyle* out) {
  *out = solid;
  // A solid fill keeps the page and texel prepared in `solid` and changes the colour alone.
  if (f.type == kVectorFillSolid) {
    out->colour = f.colour;
    return true;
  }
  out->solid = false;
  out->textured = true;
  if (f.type == kVectorFillGradient) {
    // The fill matrix takes a shape position into the gradient's square, and `base` takes that
    // square to 0..1.
    out->uv = Times(f.matrix, base);
    out->page = f.gradientPage;
    const TPageEntry* e = f.pageEntry >= 0 ? sprite->frameEntries[f.pageEntry] : nullptr;
    if (e != nullptr) {
      TexturePage* page = Texture_GetPage(e->textureIndex);
      if (page == nullptr || page->width <= 0 || page->height <= 0) return false;
      out->page = page;
      // Squeezes 0..1 into the entry's rectangle on its page. With sourceX 32 and sourceWidth 64
      // on a page 256 wide, u = 0 becomes 0.125 and u = 1 becomes 63 / 256 + 0.125 = 0.371, so the
      // far end stays on the entry's last texel.
      out->uv = Times(Times(out->uv, Scaling(float(e->sourceWidth - 1) / float(page->width),
                                               float(e->sourceHeight - 1) / float(page->height))),
                      Translation(float(e->sourceX) / float(page->width), float(e->sourceY) / float(page->height)));
    }
    // With no page, RenderPart draws nothing for a gradient of another kind.
    if (f.gradientKind != 0 && f.gradientKind != 1) out->page = nullptr;
    // Sampler states outlive this part; Vector_DrawFrame puts the earlier values back at the end
    // of the frame.
    g_RenderStateManager.SetSamplerState(0, kSamplerAddressU, 1);
    g_RenderStateManager.SetSamplerState(0, kSamplerAddressV, 1);
    return true;
  }
  // A bitmap fill whose id matched no earlier item has bitmapItem -1 and falls through to the
  // final false.
  if (f.type == kVectorFillBitmap && f.bitmapItem >= 0) {
    const VectorItem& bitmap = d.items[f.bitmapItem];
    const TPageEntry* e = bitmap.pageEntry >= 0 ? sprite->frameEntries[bitmap.pageEntry] : nullptr;
    if (e == nullptr) {
      if (bitmap.page == nullptr || bitmap.page->width <= 0 || bitmap.page->height <= 0) return false;
      out->page = bitmap.page;
      // The fill matrix yields bitmap pixels here, so dividing by the page size gives texture
      // coordinates.
      out->uv = Times(f.matrix, Scaling(1.0f / float(bitmap.page->width), 1.0f / float(bitmap.page->height)));
    } else {
      TexturePage* page = Texture_GetPage(e->textureIndex);
      const float bw = float(e->boundingWidth), bh = float(e->boundingHeight);
      if (page == nullptr || page->width <= 0 || bw <= 0 || bh <= 0 || e->sourceWidth <= 0 || e->sourceHeight <= 0) {
        return false;
      }
      out->page = page;
      // Positions are in pixels of the bounding size, which may differ from the size stored on the
      // page. With boundingWidth 100, sourceWidth 50, sourceX 20 and a page 200 wide, x = 0 gives
      // 40 * 0.5 / 200 = 0.1 and x = 100 gives 140 * 0.5 / 200 = 0.35, the entry's left and right
      // edges.
      out->uv = Times(Times(f.matrix, Translation(e->sourceX * bw / e->sourceWidth, e->sourceY * bh / e->sourceHeight)),
                      Scaling(e->sourceWidth / bw / float(page->width), e->sourceHeight / bh / float(page->height)));
    }
    const int32_t address = f.bitmapKind == 0 || f.bitmapKind == 2 ? 0 : 1;
    g_RenderStateManager.SetSamplerState(0, kSamplerAddressU, address);
    g_RenderStateManager.SetSamplerState(0, kSamplerAddressV, address);
    return true;
  }
  return false;
}

// `points` and `fringe` are scratch that the next part overwrites, so DrawPart must have written
// its vertices out before this returns. The counts may not exceed kVectorMaxVertices.
void RenderPart(const PartStyle& s, const float* shape, int32_t vertexCount, const float* offsets,
                int32_t offsetCount, const uint16_t* fringeEdges, int32_t fringeEdgeCount, const uint16_t* triangles,
                int32_t triangleCount, const Matrix4& o, float fringeWidth, bool antiAlias, const Colours& c,
                float* points, float* fringe) {
  Transform(o, shape, vertexCount, points);
  // Has to follow Transform, because it starts from the transformed points.
  if (antiAlias && offsetCount > 0) FringePoints(o, points, offsets, offsetCount, fringeWidth, fringe);
  uint32_t inner = 0, outer = 0;
  PartColours(s, c, &inner, &outer);
  if (s.textured && s.page != nullptr) {
    DrawPart<TexturedVertex>(s, shape, points, offsets, fringe, offsetCount, fringeEdges, fringeEdgeCount, triangles,
                             triangleCount, fringeWidth, antiAlias, inner, outer);
  } else if (s.solid) {
    DrawPart<ColourVertex>(s, shape, points, offsets, fringe, offsetCount, fringeEdges, fringeEdgeCount, triangles,
                           triangleCount, fringeWidth, antiAlias, inner, outer);
  }
}

// Draws each subshape's fill before its outline, so that the outline lies on top, and goes through
// groups and subshapes in stored order.
void RenderShape(const CSprite* sprite, const VectorItem& shape, const Matrix4& o, float fringeWidth, bool antiAlias,
                 const PartStyle& solid, const Matrix4& base, const Colours& c) {
  const VectorData& d = *sprite->vector;
  for (int32_t g = 0; g < shape.groupCount; ++g) {
    const VectorShapeGroup& group = shape.groups[g];
    for (int32_t i = 0; i < group.subshapeCount; ++i) {
      const VectorSubshape& s = group.subshapes[i];
      if (s.fillStyle >= 0 && s.fillTriangleCount > 0) {
        // An oversized fill drops the whole subshape, its outline too; an oversized outline is cut
        // short instead.
        if (s.fillVertexCount > kVectorMaxVertices) {
          if (g_DebugConsole) g_DebugConsole->Output("SWF subshape has too many verts!!\n");
          continue;
        }
        if (antiAlias && s.fillFringeOffsetCount > kVectorMaxVertices) {
          if (g_DebugConsole) g_DebugConsole->Output("SWF subshape has too many aa verts!!\n");
          continue;
        }
        PartStyle style;
        if (FillStyle(sprite, d, group.fills[s.fillStyle], solid, base, &style)) {
          RenderPart(style, s.fillVertices, s.fillVertexCount, s.fillFringeOffsets, s.fillFringeOffsetCount,
                     s.fillFringeEdges, s.fillFringeEdgeCount, s.fillTriangles, s.fillTriangleCount, o, fringeWidth,
                     antiAlias, c, g_FillPoints, g_FillFringe);
        }
      }
      if (s.lineStyle >= 0 && s.outlineTriangleCount > 0) {
        PartStyle style = solid;
        style.colour = group.lines[s.lineStyle];
        // The cap loses no triangle: indices are 16 bits wide, so none can name a vertex past
        // 65535, the last one kept.
        const int32_t vertices = s.outlineVertexCount < kVectorMaxVertices ? s.outlineVertexCount : kVectorMaxVertices;
        const int32_t offsets =
            s.outlineFringeOffsetCount < kVectorMaxVertices ? s.outlineFringeOffsetCount : kVectorMaxVertices;
        RenderPart(style, s.outlineVertices, vertices, s.outlineFringeOffsets, offsets, s.outlineFringeEdges,
                   s.outlineFringeEdgeCount, s.outlineTriangles, s.outlineTriangleCount, o, fringeWidth, antiAlias, c,
                   g_OutlinePoints, g_OutlineFringe);
      }
    }
  }
}

// The fringe width in shape units that makes the fringe `level` screen pixels wide.
float FringeWidth(const Matrix4& o) {
  // Sends the origin and the two unit axes through the full transform and measures how far the
  // longer axis reaches. Projected coordinates span 2 across the viewport, hence the halving. If
  // one shape unit covers 0.05 pixels, `longest` is 0.1, q is 0.05 and a level of 1 gives a fringe
  // of 20 units.
  const float level = g_DrawSwitches.vectorAntiAliasLevel;
  const Matrix4 full = Times(o, g_Transforms[kTransformWorldViewProjection]);
  float p[3][4];
  const float in[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  for (int i = 0; i < 3; ++i) {
    Matrix_TransformVertex(&full, in[i][0], in[i][1], g_CurrentDepth, 1.0f, p[i]);
    if (p[i][3] != 0) {
      p[i][0] /= p[i][3];
      p[i][1] /= p[i][3];
    }
  }
  const float vw = float(g_Display.viewportWidth), vh = float(g_Display.viewportHeight);
  float longest = 0;
  for (int i = 1; i < 3; ++i) {
    const float dx = (p[i][0] - p[0][0]) * vw, dy = (p[i][1] - p[0][1]) * vh;
    longest = std::fmax(longest, std::sqrt(dx * dx + dy * dy));
  }
  const float q = longest / 2;
  // A shape squeezed to nothing has q = 0; the bare level avoids the division.
  return q != 0 ? level / q : level;
}

// What all objects of one frame share. DrawObject copies `colours` before adding an object's own
// transform, so nothing carries over to the next object.
struct FrameContext {
  const CSprite* sprite;
  Matrix4 frameMatrix, base;
  Colours colours;
  PartStyle solid;
};

void DrawObject(const FrameContext& f, const VectorPlacedObject& object, bool antiAlias) {
  const VectorData& d = *f.sprite->vector;
  // A placed bitmap item draws nothing by itself; bitmaps appear through the fills of shapes.
  if (object.present == 0 || d.items[object.item].type != kVectorItemShape) return;
  const Matrix4 o = Times(object.matrix, f.frameMatrix);
  // Depends on the object's own matrix, so it is worked out anew for each object.
  const float width = antiAlias ? FringeWidth(o) : 0.0f;
  Colours c = f.colours;
  c.multiply = object.multiply;
  c.add = object.add;
  c.fringeAdd = object.fringeAdd;
  RenderShape(f.sprite, d.items[object.item], o, width, antiAlias, f.solid, f.base, c);
}

void SetState(int32_t id, int32_t value) { g_RenderStateManager.SetRenderState(id, value); }

}  // namespace

// Objects are drawn in list order under a stack of stencil masks. Each open mask adds one to the
// stencil where its shape covers, and later objects pass where the stencil equals the number of
// open masks. The states changed here are saved first and restored at the end.
void Vector_DrawFrame(const CSprite* sprite, int32_t frame, float xOrigin, float yOrigin, float x, float y,
                      float xscale, float yscale, float angle, uint32_t colour, float alpha) {
  const VectorData* d = sprite->vector;
  if (d == nullptr || d->itemCount == 0 || d->frameCount <= 0) return;
  // Any frame number wraps into range: with 4 frames, -1 leaves remainder -1 and becomes 3.
  frame %= d->frameCount;
  if (frame < 0) frame += d->frameCount;
  RenderStateManager& r = g_RenderStateManager;
  const int32_t savedAddressU = r.GetSamplerState(0, kSamplerAddressU), savedAddressV = r.GetSamplerState(0, kSamplerAddressV);
  const int32_t savedRef = r.GetRenderState(kRenderStateStencilRef), savedEnable = r.GetRenderState(kRenderStateStencilEnable);
  const int32_t savedFunc = r.GetRenderState(kRenderStateStencilFunc), savedPass = r.GetRenderState(kRenderStateStencilPass);
  const int32_t savedWrite = r.GetRenderState(kRenderStateColourWrite), savedDepth = r.GetRenderState(kRenderStateDepthWrite);

  FrameContext f{};
  f.sprite = sprite;
  // fmax returns its other argument for a NaN, so a NaN alpha counts as 0. An alpha of 0.5 becomes
  // 127.
  const float a = std::fmin(std::fmax(alpha * 255.0f, 0.0f), 255.0f);
  for (int32_t ch = 0; ch < 3; ++ch) f.colours.draw[ch] = f.colours.fringeDraw[ch] = int32_t((colour >> (8 * ch)) & 0xFF);
  f.colours.draw[3] = int32_t(a);
  // Zero alpha on the outer side lets the fringe fade out, apart from what fringeAdd puts back.
  f.colours.fringeDraw[3] = 0;
  Matrix4 rotation;
  Matrix_BuildRotationZ(&rotation, angle);
  // The origin comes in pixels and is turned into twips to be subtracted before the scale. With
  // origin 16 and scale 1, a point at 320 twips lands exactly on x.
  f.frameMatrix = Times(Times(Times(Translation(-xOrigin * 20.0f, -yOrigin * 20.0f), Scaling(xscale * 0.05f, yscale * 0.05f)),
                              rotation),
                        Translation(x, y));
  // Takes -16384 to 0 and 16384 to 1 on both axes.
  f.base = Times(Scaling(1.0f / 32768.0f, 1.0f / 32768.0f), Translation(0.5f, 0.5f));
  // With a user shader, solid fills sample the texel at the first page entry's corner.
  const TPageEntry* first = sprite->entryCount > 0 ? sprite->frameEntries[0] : nullptr;
  TexturePage* firstPage = first != nullptr ? Texture_GetPage(first->textureIndex) : nullptr;
  if (Shader_GetCurrent() != nullptr && firstPage != nullptr && firstPage->width > 0 && firstPage->height > 0) {
    f.solid.textured = true;
    f.solid.page = firstPage;
    f.solid.texelU = float(first->sourceX) / float(firstPage->width);
    f.solid.texelV = float(first->sourceY) / float(firstPage->height);
  }
  const bool antiAlias = g_DrawSwitches.vectorAntiAlias;

  const VectorFrame& fr = d->frames[frame];
  const VectorPlacedObject* masks[256];
  int32_t maskCount = 0;
  // Takes a mask away by drawing the same shape again with the decrement. It must run while
  // maskCount still includes that mask, because the new reference is maskCount - 1.
  auto endMask = [&](const VectorPlacedObject* mask) {
    SetState(kRenderStateStencilFunc, kStencilAlways);
    SetState(kRenderStateStencilPass, kStencilDecrement);
    SetState(kRenderStateColourWrite, 0);
    SetState(kRenderStateDepthWrite, 0);
    // The mask was put in without a fringe, so it must come out without one, or the two passes
    // would cover different pixels.
    DrawObject(f, *mask, false);
    SetState(kRenderStateStencilRef, maskCount - 1);
    SetState(kRenderStateStencilFunc, kStencilEqual);
    SetState(kRenderStateStencilPass, kStencilKeep);
    SetState(kRenderStateColourWrite, savedWrite);
    SetState(kRenderStateDepthWrite, savedDepth);
  };
  for (int32_t i = 0; i < fr.objectCount; ++i) {
    const VectorPlacedObject& object = fr.objects[i];
    // Masks that end below this depth are removed, in list order.
    for (int32_t m = 0; m < maskCount;) {
      // A mask with clipDepth 5 still covers an object at depth 5 and is removed before one at
      // depth 6.
      if (masks[m]->clipDepth >= object.depth) {
        ++m;
        continue;
      }
      endMask(masks[m]);
      --maskCount;
      // Closes the gap; `m` stays put because the next mask has moved into its slot.
      for (int32_t k = m; k < maskCount; ++k) masks[k] = masks[k + 1];
    }
    // With 255 masks open, a further mask object is drawn as ordinary visible art, which keeps
    // `masks` within its array.
    const bool isMask = object.clipDepth > 0 && maskCount < 255;
    if (isMask) {
      masks[maskCount++] = &object;
      SetState(kRenderStateStencilEnable, 1);
      SetState(kRenderStateStencilFunc, kStencilAlways);
      SetState(kRenderStateStencilPass, kStencilIncrement);
      SetState(kRenderStateColourWrite, 0);
      SetState(kRenderStateDepthWrite, 0);
    }
    // Without an open mask the stencil must not be tested, or leftover values could hide the
    // object.
    if (maskCount == 0) SetState(kRenderStateStencilEnable, 0);
    DrawObject(f, object, antiAlias && !isMask);
    if (isMask) {
      // From here drawing needs every open mask: with two open, pixels where the stencil holds 2.
      SetState(kRenderStateStencilRef, maskCount);
      SetState(kRenderStateStencilFunc, kStencilEqual);
      SetState(kRenderStateStencilPass, kStencilKeep);
      SetState(kRenderStateColourWrite, savedWrite);
      SetState(kRenderStateDepthWrite, savedDepth);
    }
  }
  // Masks that reach the end of the list are subtracted too, so their counts do not stay behind in
  // the stencil for later drawing. The test is set to pass everywhere, so the reference does not
  // matter.
  if (maskCount > 0) {
    SetState(kRenderStateStencilFunc, kStencilAlways);
    SetState(kRenderStateStencilPass, kStencilDecrement);
    SetState(kRenderStateColourWrite, 0);
    SetState(kRenderStateDepthWrite, 0);
    for (int32_t m = 0; m < maskCount; ++m) DrawObject(f, *masks[m], false);
  }
  r.SetSamplerState(0, kSamplerAddressU, savedAddressU);
  r.SetSamplerState(0, kSamplerAddressV, savedAddressV);
  SetState(kRenderStateStencilRef, savedRef);
  SetState(kRenderStateStencilEnable, savedEnable);
  SetState(kRenderStateStencilFunc, savedFunc);
  SetState(kRenderStateStencilPass, savedPass);
  SetState(kRenderStateColourWrite, savedWrite);
  SetState(kRenderStateDepthWrite, savedDepth);
}

void Vector_DrawTiled(const CSprite* sprite, int32_t frame, float x, float y, float xscale, float yscale,
                      bool tileHorizontal, bool tileVertical, float left, float top, float width, float height,
                      uint32_t colour, float alpha) {
  if (xscale == 0 || yscale == 0) return;
  const float w = std::fabs(xscale) * float(sprite->width), h = std::fabs(yscale) * float(sprite->height);
  float ox = float(sprite->originX) * xscale, oy = float(sprite->originY) * yscale;
  // `ox` becomes the distance from a tile's left edge to its origin. A sprite 32 wide with origin
  // 10 and xscale -1 gives -10 + 32 = 22, since the mirrored art reaches 22 pixels to the left.
  if (ox < 0) ox += w;
  if (oy < 0) oy += h;
  auto axis = [](bool tile, float p, float start, float origin, float size, float span, float* first, int32_t* count) {
    if (!tile || size <= 0) {
      *first = p;
      *count = 1;
      return;
    }
    // Brings the first tile's edge to between one tile before `start` and `start` itself. For p
    // 100, start 0, origin 10 and size 32, 90 leaves 26, then -6, so the first copy is drawn at 4
    // with its edge at -6. The extra copy in the count makes up for that early start.
    float s = std::fmod(p - start - origin, size);
    if (s < 0) s += size;
    if (s > 0) s -= size;
    *first = s + origin + start;
    *count = int32_t(std::ceil(span / size)) + 1;
  };
  float firstX = 0, firstY = 0;
  int32_t columns = 0, rows = 0;
  axis(tileHorizontal, x, left, ox, w, width, &firstX, &columns);
  axis(tileVertical, y, top, oy, h, height, &firstY, &rows);
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      Vector_DrawFrame(sprite, frame, float(sprite->originX), float(sprite->originY), firstX + float(column) * w,
                       firstY + float(row) * h, xscale, yscale, 0, colour, alpha);
    }
  }
}
