// The user primitive: vertices recorded between begin and end, then submitted as one
// reservation of format 24. The recorder keeps its vertices until the next begin.
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics/DrawShapesInternal.h"
#include "runtime/Files/Graphics/Graphics_Support.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureHandle.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"

namespace {

constexpr int32_t kPrimitiveMaxVertices = 1001;

struct PrimitiveRecorder {
  int32_t kind = 0;
  int32_t texture = -1;
  const TPageEntry* entry = nullptr;
  float pageWidth = 1, pageHeight = 1;
  int32_t count = 0;
  FixedTexturedVertex vertices[kPrimitiveMaxVertices];
};

PrimitiveRecorder g_Primitive;

void Record(float x, float y, float u, float v, uint32_t colour) {
  PrimitiveRecorder& p = g_Primitive;
  // Vertices past the limit are dropped without a report; the first 1001 are kept.
  if (p.count >= kPrimitiveMaxVertices) return;
  // The depth is taken now, so vertices of one primitive can differ in depth if it changes between
  // calls.
  p.vertices[p.count++] = FixedTexturedVertex{u, v, colour, x, y, g_TextureQuadDepth};
}

// Coordinates within a page entry's image become coordinates of its page.
void PageUV(float* u, float* v) {
  // With a source x of 64, a width of 32 and a page 256 wide, u 0.5 becomes (32 * 0.5 + 64) / 256
  // = 0.3125. Without an entry the coordinates pass unchanged.
  const TPageEntry* e = g_Primitive.entry;
  if (!e) return;
  *u = (float(e->sourceWidth) * *u + float(e->sourceX)) / g_Primitive.pageWidth;
  *v = (float(e->sourceHeight) * *v + float(e->sourceY)) / g_Primitive.pageHeight;
}

// Whole primitives that n vertices make: 7 give 3 separate lines, 6 strip segments, 2 listed
// triangles or 5 in a strip or fan. Too few give zero or less, such as -2 for an empty fan, which
// Draw_PrimitiveEnd rejects.
int32_t PrimitiveCount(int32_t kind, int32_t n) {
  switch (kind) {
    case kPrimPointList: return n;
    case kPrimLineList: return n / 2;
    case kPrimLineStrip: return n - 1;
    case kPrimTriangleList: return n / 3;
    default: return n - 2;  // strips and fans
  }
}

}  // namespace

void Draw_PrimitiveBegin(int32_t kind, int64_t texture) {
  PrimitiveRecorder& p = g_Primitive;
  p.kind = kind;
  // Cleared before the argument is resolved, so that no texture or an invalid one leaves an
  // untextured primitive that can still be recorded.
  p.texture = -1;
  p.entry = nullptr;
  p.count = 0;
  const TextureArgument arg = Texture_ResolveArgument(texture);
  switch (arg.kind) {
    case TextureArgumentKind::None: return;
    case TextureArgumentKind::Index: p.texture = arg.index; return;
    case TextureArgumentKind::Entry: {
      p.entry = arg.entry;
      p.texture = arg.index;
      const TextureEntry* page = Texture_Get(arg.index);
      // A missing page or a size of zero falls back to 1, which keeps PageUV from dividing by
      // zero.
      p.pageWidth = page && page->pageWidth > 0 ? float(page->pageWidth) : 1.0f;
      p.pageHeight = page && page->pageHeight > 0 ? float(page->pageHeight) : 1.0f;
      return;
    }
    case TextureArgumentKind::Invalid: Error_Report("Illegal texture supplied."); return;
  }
}

void Draw_Vertex(float x, float y) { Record(x, y, 0, 0, Draw_GetColour()); }

void Draw_VertexColour(float x, float y, int32_t colour, float alpha) {
  Record(x, y, 0, 0, Colour_WithAlpha(uint32_t(colour), Colour_AlphaToByte(alpha)));
}

void Draw_VertexTexture(float x, float y, float u, float v) {
  PageUV(&u, &v);
  Record(x, y, u, v, Draw_GetColour());
}

void Draw_VertexTextureColour(float x, float y, float u, float v, int32_t colour, float alpha) {
  PageUV(&u, &v);
  Record(x, y, u, v, Colour_WithAlpha(uint32_t(colour), Colour_AlphaToByte(alpha)));
}

void Draw_PrimitiveEnd() {
  const PrimitiveRecorder& p = g_Primitive;
  // Draw_PrimitiveBegin stores the kind unchecked, and PrimitiveCount would treat an unknown one
  // as a strip.
  if (p.kind < kPrimPointList || p.kind > kPrimTriangleFan) return;
  if (PrimitiveCount(p.kind, p.count) <= 0) return;
  TexturePage* page = nullptr;
  if (p.texture >= 0) {
    const TextureEntry* entry = Texture_Get(p.texture);
    page = entry ? entry->page : nullptr;
  }
  // The vertices are copied into the reservation; if it is null, nothing is copied. The count is
  // not reset, so a second end without a begin submits the same vertices again.
  void* v = VertexBuilder_Reserve(p.kind, page, kVertexFormatTextured, p.count);
  if (v) std::memcpy(v, p.vertices, sizeof(FixedTexturedVertex) * size_t(p.count));
}
