// Nine-slice drawing: the corners keep their size, edges and centre fill the rest. With every
// slice stretched the nine quads (54 vertices, one reservation) are computed on each draw; tiled,
// mirrored, single-copy or hidden slices build a layout once per (size, sprite, frame), which
// later draws only move or turn.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/Files/Graphics_API/Matrix.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"
#include "runtime/Files/Sprite/NineSlice.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Draws one frame of a bitmap sprite as a three by three grid of slices. Draw finds the frame's
// place on its texture page, and AxisOf splits width and height separately into four edges, in
// source and target pixels. When every tile mode is 0 the grid goes straight to the vertex
// builder; otherwise BuildLayout fills the arrays in CNineSliceData, not yet placed or turned, and
// DrawCached places them on each call. A negative size mirrors the picture. Nothing is drawn when
// the frame has no texture page.
struct QuadVertex {  // format 24
  // Both drawing paths fill this with brace lists in field order, so the order here has to stay in
  // step with those lists and with kVertexFormatTextured.
  float u, v;
  uint32_t colour;
  float x, y, z;
};

// Counted in whole triangles, so a chunk of three times this many vertices fits the builder's
// limit and never splits a triangle.
constexpr int32_t kMaxTrianglesPerChunk = kVertexBuilderMaxVertices / 3;
// Mode 3 has no name here: it draws a single copy at source size. Values below 0 or above 4 are
// drawn as stretched.
constexpr int32_t kModeStretch = 0, kModeRepeat = 1, kModeMirror = 2, kModeHidden = 4;

// Where a frame's content lies: the page entry's offset and content size, its place on the page.
struct FrameSource {
  TextureEntry* texture;
  // A frame pixel x lies at x - offsetX + pageX on the page: with offsetX 4 and pageX 100, frame
  // pixel 10 is page pixel 106.
  float offsetX, offsetY, contentWidth, contentHeight, pageX, pageY;
};

// Returns false, leaving `out` unwritten, when the texture or its page is absent. A frame without
// a page entry counts as a texture of its own: sprite size, no offset, starting at the texture's
// corner.
bool SourceOf(const CSprite& sprite, int32_t frame, FrameSource* out) {
  const SpriteFrameTexture t = sprite.GetFrameTexture(frame);
  const int32_t index = t.entry != nullptr ? t.entry->textureIndex : t.index;
  TextureEntry* texture = Texture_Get(index, false, false, false, true);
  if (texture == nullptr || texture->page == nullptr) return false;
  if (t.entry != nullptr) {
    const TPageEntry& e = *t.entry;
    *out = {texture, float(e.targetX), float(e.targetY), float(e.targetWidth), float(e.targetHeight),
            float(e.sourceX), float(e.sourceY)};
  } else {
    *out = {texture, 0, 0, float(sprite.width), float(sprite.height), 0, 0};
  }
  return true;
}

// One axis of the grid: four source edges, four target edges and the centre's scale.
struct Axis {
  float source[4];
  float target[4];
  float scale;
};

// Borders keep their size and the centre takes the rest. Size 32 with borders 8 and 8 on a target
// of 48 gives scale (48 - 16) / 16 = 2, source edges 0, 8, 24, 32 and target edges 0, 8, 40, 48.
Axis AxisOf(int32_t size, int32_t lowBorder, int32_t highBorder, float targetSize) {
  const float s = float(size), l = float(lowBorder), r = float(highBorder), t = targetSize;
  float low = l, high = r, scale = 0;
  // The target is smaller than the low border alone: that border is cut to the target and the high
  // one disappears. The scale stays 0, so the centre closes up.
  if (l > t) {
    low = t, high = 0;
  } else if (t < l + r) {
    // Room for the low border but not all of the high one. With borders 8 and 8 and a target of
    // 12, high becomes 4: source edges 0, 8, 24, 28, target edges 0, 8, 8, 12.
    high = t - l;
  } else {
    const float centre = s - l - r;
    // Borders that use up the whole sprite leave no centre to scale; the test also avoids dividing
    // by zero.
    scale = centre > 0 ? (t - l - r) / centre : 0;
  }
  Axis a;
  a.scale = scale;
  a.source[0] = 0;
  a.source[1] = low;
  // Equals s - r while the low border is whole. A shortened high border is therefore read from its
  // inner edge outwards and loses its outer end.
  a.source[2] = s - r - l + low;
  a.source[3] = a.source[2] + high;
  a.target[0] = a.source[0];
  a.target[1] = a.source[1];
  a.target[2] = low + (s - l - r) * scale;
  a.target[3] = a.target[2] + high;
  return a;
}

// Source edges held inside the trimmed content, target edges following them.
void ClampToContent(Axis* a, float offset, float content, int32_t size) {
  // With offset 4 and content 24 in a frame of 32, source edges 0, 8, 24, 32 become 4, 8, 24, 28.
  // Content that reaches the frame's end leaves the far side alone.
  for (float& e : a->source) {
    if (offset > 0) e = std::max(e, offset);
    if (float(size) > offset + content) e = std::min(e, offset + content);
  }
  a->target[0] = a->source[0];
  a->target[1] = a->source[1];
  // Needs the scale AxisOf worked out, so it must run after it. In the example above with scale 2,
  // the target edges become 4, 8, 40, 44: the trimmed margin stays empty.
  a->target[2] = a->target[1] + (a->source[2] - a->source[1]) * a->scale;
  a->target[3] = a->target[2] + (a->source[3] - a->source[2]);
}

// Zero counts as positive, so a zero size never multiplies the origin or corners by 0 through its
// sign.
inline float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }

uint32_t VertexColour(uint32_t colour, float alpha) {
  // Truncates rather than rounds: alpha 0.5 gives 127. Out-of-range alpha is held to 0 or 255, and
  // any top byte in `colour` is replaced.
  const int32_t a = std::clamp(int32_t(alpha * 255.0f), 0, 255);
  return uint32_t(a) << 24 | (colour & 0xFFFFFFu);
}

// Moves layout points into place: turned about the origin when there is an angle.
struct Placement {
  float x, y, ox, oy;
  // While this is false the matrix has not been built, and Apply must not read it.
  bool turned;
  Matrix4 rotation;
  Placement(float px, float py, float originX, float originY, float angle)
      : x(px), y(py), ox(originX), oy(originY), turned(angle != 0) {
    if (turned) Matrix_BuildRotationZ(&rotation, angle);
  }
  void Apply(float lx, float ly, float* outX, float* outY) const {
    // The origin is taken off before turning and the position added after, so the origin point
    // lands exactly on (x, y) at every angle.
    const float dx = lx - ox, dy = ly - oy;
    if (!turned) {
      *outX = dx + x;
      *outY = dy + y;
      return;
    }
    *outX = dx * rotation.m[0] + dy * rotation.m[4] + x;
    *outY = dx * rotation.m[1] + dy * rotation.m[5] + y;
  }
};

// The six vertex corners of a quad, in the order the winding asks for.
constexpr int kCorners[6] = {0, 1, 2, 2, 1, 3};          // tl tr bl, bl tr br
// Mirroring along one axis turns a triangle's winding round; this order turns it back. Mirroring
// along both axes cancels out and needs the normal order.
constexpr int kCornersReversed[6] = {2, 1, 0, 3, 1, 2};  // the same triangles wound the other way

}  // namespace

namespace {

struct Layout {
  CNineSliceData& n;
  // Appends a quad: target corners (x0, y0)-(x1, y1), texture corners (u0, v0)-(u1, v1).
  void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, bool reversed) {
    // Both arrays share one capacity and must grow together. Doubling starts from at least 1, so
    // an empty layout goes to 8 for its first quad, and the second, needing 12, takes it to 16.
    if (n.vertexCount + 6 > n.vertexCapacity) {
      int32_t capacity = std::max(n.vertexCapacity, 1);
      while (capacity < n.vertexCount + 6) capacity *= 2;
      n.positions = static_cast<float*>(KV_REALLOC(n.positions, sizeof(float) * 2 * size_t(capacity)));
      n.uvs = static_cast<float*>(KV_REALLOC(n.uvs, sizeof(float) * 2 * size_t(capacity)));
      n.vertexCapacity = capacity;
    }
    // Corner numbers carry their side in their bits: bit 0 set means right, bit 1 set means
    // bottom.
    const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    const int* order = reversed ? kCornersReversed : kCorners;
    for (int k = 0; k < 6; ++k) {
      const int c = order[k];
      n.positions[2 * n.vertexCount] = xs[c];
      n.positions[2 * n.vertexCount + 1] = ys[c];
      n.uvs[2 * n.vertexCount] = us[c];
      n.uvs[2 * n.vertexCount + 1] = vs[c];
      ++n.vertexCount;
    }
  }
};

// One tiled, mirrored or single slice: copies of the source slice at its own size, cut to the
// content rectangle and to the target slice.
struct SliceCopies {
  float srcLeft, srcTop, srcRight, srcBottom;      // the slice in frame pixels
  float dstLeft, dstTop, dstRight, dstBottom;      // the slice in target pixels
  float contentLeft, contentTop, contentRight, contentBottom;
  float pageX, pageY, offsetX, offsetY, invW, invH;
  float signX, signY;
  int32_t mode;
  bool reversed;

  void Emit(Layout& out) const {
    const float sw = srcRight - srcLeft, sh = srcBottom - srcTop;
    const float tw = dstRight - dstLeft, th = dstBottom - dstTop;
    // Rounded up so that a partial copy covers the remainder: a target of 20 with a slice of 8
    // needs 3 copies, the last one cut to 4.
    const int32_t across = mode == 3 ? 1 : int32_t(std::ceil(tw / sw));
    const int32_t down = mode == 3 ? 1 : int32_t(std::ceil(th / sh));
    // The part of the source slice inside the content, as offsets into a copy.
    const float cutLeft = std::max(0.0f, contentLeft - srcLeft), cutTop = std::max(0.0f, contentTop - srcTop);
    const float cutRight = std::max(0.0f, srcRight - contentRight);
    const float cutBottom = std::max(0.0f, srcBottom - contentBottom);
    // Nothing of the slice holds content. Past this test each copy has a positive visible size,
    // which the divisions by x1 - x0 and y1 - y0 below rely on.
    if (cutLeft + cutRight >= sw || cutTop + cutBottom >= sh) return;
    for (int32_t j = 0; j < down && j < 100000; ++j) {
      for (int32_t k = 0; k < across && k < 100000; ++k) {
        const bool flipX = mode == kModeMirror && (k & 1) != 0;
        const bool flipY = mode == kModeMirror && (j & 1) != 0;
        // Mirrored copies take their cuts from the other side.
        const float cl = flipX ? cutRight : cutLeft, cr = flipX ? cutLeft : cutRight;
        const float ct = flipY ? cutBottom : cutTop, cb = flipY ? cutTop : cutBottom;
        // Copies step by the full slice size, not the visible part, so the trimmed margins show up
        // as gaps between them.
        const float x0 = dstLeft + float(k) * sw + cl, y0 = dstTop + float(j) * sh + ct;
        float x1 = dstLeft + float(k) * sw + sw - cr, y1 = dstTop + float(j) * sh + sh - cb;
        // A copy's leading gap can push its visible part past the end of the slice even though the
        // copy itself begins inside.
        if (x0 >= dstRight || y0 >= dstBottom) continue;
        // Texture rectangle of the visible source part, then shortened where the slice ends.
        float u0 = srcLeft + cutLeft, u1 = srcRight - cutRight, v0 = srcTop + cutTop, v1 = srcBottom - cutBottom;
        if (x1 > dstRight) {
          // The share of the copy that still fits: from 16 to 24 with the slice ending at 20 it is
          // 0.5. A mirrored copy starts on screen with its u1 end, so it is u0 that moves.
          const float keep = (dstRight - x0) / (x1 - x0);
          if (flipX) u0 = u1 - (u1 - u0) * keep;
          else u1 = u0 + (u1 - u0) * keep;
          x1 = dstRight;
        }
        if (y1 > dstBottom) {
          const float keep = (dstBottom - y0) / (y1 - y0);
          if (flipY) v0 = v1 - (v1 - v0) * keep;
          else v1 = v0 + (v1 - v0) * keep;
          y1 = dstBottom;
        }
        float tu0 = (u0 - offsetX + pageX) * invW, tu1 = (u1 - offsetX + pageX) * invW;
        float tv0 = (v0 - offsetY + pageY) * invH, tv1 = (v1 - offsetY + pageY) * invH;
        // Swapped only after the shortening, which works on coordinates still in source order.
        if (flipX) std::swap(tu0, tu1);
        if (flipY) std::swap(tv0, tv1);
        out.Quad(x0 * signX, y0 * signY, x1 * signX, y1 * signY, tu0, tv0, tu1, tv1, reversed);
      }
    }
  }
};

void BuildLayout(CNineSliceData& n, float width, float height, int32_t frame, const CSprite& sprite) {
  // The keys are set before any early return, and the vertex count goes back to zero while the
  // arrays keep their capacity for the next build.
  n.cacheWidth = width, n.cacheHeight = height;
  n.cacheSprite = sprite.index, n.cacheFrame = frame;
  n.vertexCount = 0;
  n.dirty = false;
  FrameSource src;
  if (!SourceOf(sprite, frame, &src)) return;
  const Axis ax = AxisOf(sprite.width, n.left, n.right, std::fabs(width));
  const Axis ay = AxisOf(sprite.height, n.top, n.bottom, std::fabs(height));
  const float sx = Sign(width), sy = Sign(height);
  // The origin scales with the whole sprite, not with the slices, and carries the same sign as the
  // mirrored points: origin 8, sprite width 32 and width -64 give -16.
  n.cacheOriginX = std::fabs(width) / float(sprite.width) * float(sprite.originX) * sx;
  n.cacheOriginY = std::fabs(height) / float(sprite.height) * float(sprite.originY) * sy;
  const bool reversed = (sx < 0) != (sy < 0);
  const float contentRight = src.offsetX + src.contentWidth, contentBottom = src.offsetY + src.contentHeight;
  Layout out{n};
  // Slice modes row by row: corners stretch; edges and the centre take their own mode.
  const int32_t modes[3][3] = {{0, n.tileModes[1], 0},
                               {n.tileModes[0], n.tileModes[4], n.tileModes[2]},
                               {0, n.tileModes[3], 0}};
  for (int32_t row = 0; row < 3; ++row) {
    for (int32_t column = 0; column < 3; ++column) {
      // As the table above reads, tileModes runs left, top, right, bottom, centre.
      const int32_t mode = modes[row][column];
      const float s0 = ax.source[column], s1 = ax.source[column + 1];
      const float t0 = ay.source[row], t1 = ay.source[row + 1];
      // Empty source slices, such as a border of 0, are dropped here; the stretch branch divides
      // by both source lengths.
      if (mode == kModeHidden || s1 - s0 <= 0 || t1 - t0 <= 0) continue;
      if (s1 <= src.offsetX || t1 <= src.offsetY) continue;
      const float d0 = ax.target[column], d1 = ax.target[column + 1];
      const float e0 = ay.target[row], e1 = ay.target[row + 1];
      if (mode == kModeStretch || mode > kModeHidden || mode < 0) {
        // Clip to the content, moving the target edges by the same fraction.
        const float cs0 = std::max(s0, src.offsetX), cs1 = std::min(s1, contentRight);
        const float ct0 = std::max(t0, src.offsetY), ct1 = std::min(t1, contentBottom);
        if (cs1 <= cs0 || ct1 <= ct0) continue;
        // Source 8 to 24 drawn at 8 to 40 with content ending at 20: (20 - 8) / 16 = 0.75, so the
        // right edge moves to 8 + 0.75 * 32 = 32.
        const float x0 = d0 + (cs0 - s0) / (s1 - s0) * (d1 - d0), x1 = d0 + (cs1 - s0) / (s1 - s0) * (d1 - d0);
        const float y0 = e0 + (ct0 - t0) / (t1 - t0) * (e1 - e0), y1 = e0 + (ct1 - t0) / (t1 - t0) * (e1 - e0);
        out.Quad(x0 * sx, y0 * sy, x1 * sx, y1 * sy, (cs0 - src.offsetX + src.pageX) * src.texture->reciprocalWidth,
                 (ct0 - src.offsetY + src.pageY) * src.texture->reciprocalHeight,
                 (cs1 - src.offsetX + src.pageX) * src.texture->reciprocalWidth,
                 (ct1 - src.offsetY + src.pageY) * src.texture->reciprocalHeight, reversed);
        continue;
      }
      // Copies need some target area, for instance not a centre closed up by a small target.
      if (d1 - d0 <= 0 || e1 - e0 <= 0) continue;
      const SliceCopies copies{s0, t0, s1, t1, d0, e0, d1, e1, src.offsetX, src.offsetY, contentRight, contentBottom,
                               src.pageX, src.pageY, src.offsetX, src.offsetY, src.texture->reciprocalWidth,
                               src.texture->reciprocalHeight, sx, sy, mode, reversed};
      copies.Emit(out);
    }
  }
}

void DrawCached(const CNineSliceData& n, float x, float y, float angle, uint32_t colour, float alpha,
                const CSprite& sprite, bool stretched) {
  FrameSource src;
  // The page is looked up again on each draw; the layout keeps only positions and texture
  // coordinates.
  if (!SourceOf(sprite, n.cacheFrame, &src)) return;
  const uint32_t c = VertexColour(colour, alpha);
  // Position, angle, colour and depth are applied here and are not part of the layout, so changing
  // them never calls for a rebuild.
  const Placement place(x, y, stretched ? 0 : n.cacheOriginX, stretched ? 0 : n.cacheOriginY, angle);
  const float z = g_TextureQuadDepth;
  int32_t done = 0;
  while (done < n.vertexCount) {
    // Quad adds six vertices at a time, so dividing by 3 loses nothing.
    const int32_t count = 3 * std::min((n.vertexCount - done) / 3, kMaxTrianglesPerChunk);
    if (count <= 0) break;
    auto* v = static_cast<QuadVertex*>(VertexBuilder_Reserve(kPrimTriangleList, src.texture->page,
                                                             kVertexFormatTextured, count));
    if (v == nullptr) return;
    for (int32_t i = 0; i < count; ++i) {
      const int32_t k = done + i;
      float px, py;
      place.Apply(n.positions[2 * k], n.positions[2 * k + 1], &px, &py);
      v[i] = {n.uvs[2 * k], n.uvs[2 * k + 1], c, px, py, z};
    }
    done += count;
  }
}

}  // namespace

void CNineSliceData::Draw(float x, float y, float width, float height, float angle, uint32_t colour, float alpha,
                           int32_t frame, const CSprite& sprite, bool stretched) {
  if (sprite.kind != SPRITE_KIND_BITMAP || sprite.frameCount <= 0 || sprite.width <= 0 || sprite.height <= 0) return;
  // Wraps both ways: with 4 frames, 5 becomes 1 and -1 becomes 3. This comes before the cache
  // test, so equal frames share a layout.
  frame %= sprite.frameCount;
  if (frame < 0) frame += sprite.frameCount;
  bool tiled = false;
  for (int32_t mode : tileModes) tiled = tiled || mode != kModeStretch;
  if (tiled) {
    // Borders and tile modes are not among the compared keys; a change to them takes effect in an
    // existing layout only once `dirty` is set.
    if (dirty || cacheWidth != width || cacheHeight != height || cacheFrame != frame || cacheSprite != sprite.index) {
      BuildLayout(*this, width, height, frame, sprite);
    }
    DrawCached(*this, x, y, angle, colour, alpha, sprite, stretched);
    return;
  }
  FrameSource src;
  if (!SourceOf(sprite, frame, &src)) return;
  // Absolute sizes go in, and the sign is put back on the target edges: a width of -48 gives edges
  // such as 0, -8, -40, -48.
  Axis ax = AxisOf(sprite.width, left, right, std::fabs(width));
  Axis ay = AxisOf(sprite.height, top, bottom, std::fabs(height));
  ClampToContent(&ax, src.offsetX, src.contentWidth, sprite.width);
  ClampToContent(&ay, src.offsetY, src.contentHeight, sprite.height);
  const float sx = Sign(width), sy = Sign(height);
  float us[4], vs[4], xs[4], ys[4];
  for (int i = 0; i < 4; ++i) {
    us[i] = (ax.source[i] - src.offsetX + src.pageX) * src.texture->reciprocalWidth;
    vs[i] = (ay.source[i] - src.offsetY + src.pageY) * src.texture->reciprocalHeight;
    xs[i] = ax.target[i] * sx;
    ys[i] = ay.target[i] * sy;
  }
  // With `stretched` set, (x, y) is the grid's own corner and the sprite's origin plays no part.
  const float ox = stretched ? 0 : std::fabs(width) / float(sprite.width) * float(sprite.originX) * sx;
  const float oy = stretched ? 0 : std::fabs(height) / float(sprite.height) * float(sprite.originY) * sy;
  const Placement place(x, y, ox, oy, angle);
  const uint32_t c = VertexColour(colour, alpha);
  const float z = g_TextureQuadDepth;
  auto* v = static_cast<QuadVertex*>(VertexBuilder_Reserve(kPrimTriangleList, src.texture->page,
                                                           kVertexFormatTextured, 54));
  if (v == nullptr) return;
  const int* order = (sx < 0) != (sy < 0) ? kCornersReversed : kCorners;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // Slices with no area still write their six vertices, so the 54 reserved are filled exactly.
      for (int k = 0; k < 6; ++k) {
        const int corner = order[k];
        const int cx = column + (corner & 1), cy = row + (corner >> 1);
        float px, py;
        place.Apply(xs[cx], ys[cy], &px, &py);
        *v++ = {us[cx], vs[cy], c, px, py, z};
      }
    }
  }
}
