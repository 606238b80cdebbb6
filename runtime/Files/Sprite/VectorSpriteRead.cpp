// Reading vector data: the start block, items (shapes and bitmaps), the header with its frames
// and the collision masks, every count and index checked against the data and its tables.
#include <zlib.h>

#include <cmath>
#include <strings.h>

#include <cstring>
#include <new>

#include "runtime/Files/Graphics_API/ImageGIF.h"
#include "runtime/Files/Graphics_API/ImageJPEG.h"
#include "runtime/Files/Graphics_API/ImagePNG.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Sprite/VectorSprite.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr float kTwips = 0.05f;
// The farthest a sprite's bounds may reach from its origin, in pixels: its size and cull radius
// are whole pixels.
constexpr float kMostCoordinate = 1 << 24;
// The largest collision masks a sprite may have: a side, and the bits of all its masks.
constexpr int32_t kMostMaskSide = 16384;
// One mask of 16384 by 16384 takes 32 MiB, so eight of that size just fit.
constexpr int64_t kMostMaskBytes = int64_t(256) << 20;

// The words are two rows of three: x' = w[0] * x + w[1] * y + w[2] and y' = w[3] * x + w[4] * y +
// w[5]. They are spread here to where Transform looks for them.
Matrix4 FromSix(const float w[6]) {
  Matrix4 m = Matrix_Identity();
  m.m[0] = w[0], m.m[1] = w[3];
  m.m[4] = w[1], m.m[5] = w[4];
  m.m[12] = w[2], m.m[13] = w[5];
  return m;
}

// Reads words from the block; any read past its end makes the whole read fail.
class Reader {
 public:
  Reader(const uint8_t* data, uint32_t size, VectorData* out) : data_(data), size_(size), out_(out) {}

  // Once false it stays false: later reads return zero or null and move nothing. Callers can thus
  // read several fields in a row and test once, before the values are relied on.
  bool ok = true;
  uint32_t at = 0;

  uint32_t U32() {
    // `at` never passes size_, so the unsigned subtraction does not wrap.
    if (!ok || size_ - at < 4 || at > size_) return Fail();
    const uint32_t v = Wad_LoadU32(data_ + at);
    at += 4;
    return v;
  }
  int32_t I32() { return int32_t(U32()); }
  float F32() {
    const uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, 4);
    // An infinity or NaN is read as 0 rather than refused, which keeps such values out of the
    // matrices and vertices.
    return std::isfinite(v) ? v : 0.0f;
  }
  // A count whose elements of `words` words each must fit in what is left.
  int32_t Count(uint32_t words) {
    const uint32_t n = U32();
    if (!ok) return 0;
    // `words` is the least an element can take. With 36 bytes left and 3 words each, 3 elements
    // pass and 4 fail. This ties the allocations that follow to the size of the data, so a short
    // block cannot ask for a huge table.
    if (n > 0x7FFFFFFF || uint64_t(n) * words * 4 > uint64_t(size_ - at)) {
      Fail();
      return 0;
    }
    return int32_t(n);
  }
  // The result points into the caller's data and is not a copy.
  const uint8_t* Bytes(uint32_t length) {
    if (!ok || uint64_t(length) > uint64_t(size_ - at)) {
      Fail();
      return nullptr;
    }
    const uint8_t* p = data_ + at;
    // Byte runs are padded to whole words: a length of 5 moves on by 8. A last run without its
    // padding is accepted, so the position is held to the end.
    at += (length + 3) & ~3u;
    if (at > size_) at = size_;
    return p;
  }
  void Skip(uint32_t words) {
    for (uint32_t i = 0; i < words && ok; ++i) U32();
  }
  void Six(float w[6]) {
    for (int i = 0; i < 6; ++i) w[i] = F32();
  }
  template <typename T>
  T* Alloc(int64_t count) {
    // An empty array is null; the loops over it do not run.
    if (count <= 0) return nullptr;
    VectorData& d = *out_;
    // The list of blocks grows 16, 32, 64 and so on. Every block is entered here, so
    // VectorData_Free finds it even when the read stops halfway.
    if (d.blockCount == d.blockCapacity) {
      d.blockCapacity = d.blockCapacity == 0 ? 16 : d.blockCapacity * 2;
      d.blocks = static_cast<void**>(KV_REALLOC(d.blocks, sizeof(void*) * size_t(d.blockCapacity)));
    }
    void* block = KV_ALLOC_CLEAR(sizeof(T) * size_t(count));
    d.blocks[d.blockCount++] = block;
    T* items = static_cast<T*>(block);
    // Zeroed memory is not enough: fields such as `texture` and `bitmapItem` start at -1, and
    // VectorData_Free would take a 0 for a texture to release.
    for (int64_t i = 0; i < count; ++i) new (&items[i]) T();
    return items;
  }
  // The 0 also serves as `false`, so readers can write `return r.Fail()`.
  uint32_t Fail() {
    ok = false;
    return 0;
  }
  // Fails naming the field (the first one named is kept).
  uint32_t Fail(const char* field) {
    // A failure without a name that came earlier also counts as first, and the message then names
    // no field.
    if (ok) failedField = field;
    return Fail();
  }
  // A bound of the sprite in pixels, within the coordinates a sprite may have.
  float Bound(const char* field) {
    const float v = F32() * kTwips;
    if (!(std::fabs(v) <= kMostCoordinate)) return float(Fail(field));
    return v;
  }

  const char* failedField = nullptr;

 private:
  const uint8_t* data_;
  uint32_t size_;
  VectorData* out_;
};

// Keeps the low 16 bits of each word, so 0x00010002 reads as 2, and refuses what is not below
// `limit`. Drawing uses these indices unchecked and relies on this. With a limit of 0 any index
// fails.
bool Index16(Reader& r, uint16_t* out, int32_t count, int32_t limit) {
  for (int32_t i = 0; i < count && r.ok; ++i) {
    const uint32_t v = r.U32() & 0xFFFFu;
    if (int32_t(v) >= limit) return r.Fail();
    out[i] = uint16_t(v);
  }
  return r.ok;
}

void Floats(Reader& r, float* out, int32_t count) {
  for (int32_t i = 0; i < count && r.ok; ++i) out[i] = r.F32();
}

// The counts come first and the arrays after them in a fixed order. The group's fill and line
// counts must already be read, as the style indices are checked against them.
bool ReadSubshape(Reader& r, int32_t version, const VectorShapeGroup& g, VectorSubshape* s) {
  r.U32();
  s->fillStyle = r.I32();
  s->lineStyle = r.I32();
  // -1 means no fill or no outline.
  if (s->fillStyle < -1 || s->fillStyle >= g.fillCount || s->lineStyle < -1 || s->lineStyle >= g.lineCount) {
    return r.Fail();
  }
  s->fillVertexCount = r.Count(2);
  s->edgeCount = r.Count(2);
  s->fillTriangleCount = r.Count(3);
  s->outlineVertexCount = r.Count(2);
  s->outlineTriangleCount = r.Count(3);
  // Older versions lack these counts; they stay 0 and the subshape is drawn without that fringe.
  if (version >= 5) {
    s->fillFringeEdgeCount = r.Count(2);
    s->fillFringeOffsetCount = r.Count(2);
  }
  if (version >= 6) {
    s->outlineFringeEdgeCount = r.Count(2);
    s->outlineFringeOffsetCount = r.Count(2);
  }
  if (!r.ok) return false;
  // Offsets belong to vertices: there are never more offsets than vertices.
  if (s->fillFringeOffsetCount > s->fillVertexCount || s->outlineFringeOffsetCount > s->outlineVertexCount) {
    return r.Fail();
  }
  s->fillVertices = r.Alloc<float>(int64_t(s->fillVertexCount) * 2);
  // The doubled count fits an int: Count allowed at most as many pairs of 8 bytes as the data has
  // room for, which is below 2^29.
  Floats(r, s->fillVertices, s->fillVertexCount * 2);
  s->edges = r.Alloc<uint16_t>(int64_t(s->edgeCount) * 2);
  Index16(r, s->edges, s->edgeCount * 2, s->fillVertexCount);
  s->fillTriangles = r.Alloc<uint16_t>(int64_t(s->fillTriangleCount) * 3);
  Index16(r, s->fillTriangles, s->fillTriangleCount * 3, s->fillVertexCount);
  s->outlineVertices = r.Alloc<float>(int64_t(s->outlineVertexCount) * 2);
  Floats(r, s->outlineVertices, s->outlineVertexCount * 2);
  s->outlineTriangles = r.Alloc<uint16_t>(int64_t(s->outlineTriangleCount) * 3);
  Index16(r, s->outlineTriangles, s->outlineTriangleCount * 3, s->outlineVertexCount);
  // A fringe edge joins two vertices that both have offsets.
  s->fillFringeEdges = r.Alloc<uint16_t>(int64_t(s->fillFringeEdgeCount) * 2);
  // The limit is the number of offsets, not of vertices, because FringePoints fills no point
  // beyond them.
  Index16(r, s->fillFringeEdges, s->fillFringeEdgeCount * 2, s->fillFringeOffsetCount);
  s->fillFringeOffsets = r.Alloc<float>(int64_t(s->fillFringeOffsetCount) * 2);
  Floats(r, s->fillFringeOffsets, s->fillFringeOffsetCount * 2);
  s->outlineFringeEdges = r.Alloc<uint16_t>(int64_t(s->outlineFringeEdgeCount) * 2);
  Index16(r, s->outlineFringeEdges, s->outlineFringeEdgeCount * 2, s->outlineFringeOffsetCount);
  s->outlineFringeOffsets = r.Alloc<float>(int64_t(s->outlineFringeOffsetCount) * 2);
  Floats(r, s->outlineFringeOffsets, s->outlineFringeOffsetCount * 2);
  return r.ok;
}

// Kind 0 becomes a strip of 256 texels along the ratio, kind 1 a square of 64 by 64 with rings
// around its centre. Other kinds get no texture. The fill owns the texture, and VectorData_Free
// releases it.
void MakeGradientTexture(VectorFillStyle* f) {
  if (f->gradientKind == 0) {
    uint32_t pixels[256];
    for (int32_t i = 0; i < 256; ++i) pixels[i] = VectorGradient_Sample(f->records, f->recordCount, i);
    f->gradientTexture = Texture_CreateFromImage(256, 1, pixels, sizeof pixels);
  } else if (f->gradientKind == 1) {
    auto* pixels = static_cast<uint32_t*>(KV_ALLOC(64 * 64 * 4));
    for (int32_t row = 0; row < 64; ++row) {
      for (int32_t column = 0; column < 64; ++column) {
        const float x = float(column - 31), y = float(row - 31);
        // Distance 31 from texel (31, 31) is the gradient's end, 255. The corner (63, 63) comes to
        // 372, which VectorGradient_Sample clamps, so the corners take the last colour.
        const int32_t t = int32_t(std::sqrt(x * x + y * y) / 31.0f * 255.0f);
        pixels[row * 64 + column] = VectorGradient_Sample(f->records, f->recordCount, t);
      }
    }
    f->gradientTexture = Texture_CreateFromImage(64, 64, pixels, 64 * 64 * 4);
    KV_FREE(pixels);
  }
  if (f->gradientTexture >= 0) f->gradientPage = Texture_GetPage(f->gradientTexture);
}

bool ReadFill(Reader& r, int32_t version, const CSprite* sprite, const VectorData& d, int32_t itemsSoFar,
              VectorFillStyle* f) {
  f->type = r.I32();
  float w[6];
  switch (f->type) {
    case kVectorFillSolid: f->colour = r.U32(); break;
    case kVectorFillGradient:
      f->gradientKind = r.I32();
      if (version >= 8) {
        f->pageEntry = r.I32();
        // -1 means no page entry. The sprite's entries must therefore be in place before the
        // vector data is read.
        if (f->pageEntry < -1 || f->pageEntry >= sprite->entryCount) return r.Fail();
      }
      r.Six(w);
      f->matrix = FromSix(w);
      r.Skip(3);
      f->recordCount = r.Count(2);
      f->records = r.Alloc<VectorGradientRecord>(f->recordCount);
      for (int32_t i = 0; i < f->recordCount && r.ok; ++i) {
        // A ratio is a position on the gradient, 0 .. 255.
        const int32_t ratio = r.I32();
        if (ratio < 0 || ratio > 255) return r.Fail("gradient ratio");
        f->records[i].ratio = ratio;
        f->records[i].colour = r.U32();
      }
      // Needs the full record list, so it waits until all records have been read. The texture is
      // made even when a page entry is named, and FillStyle uses it when that entry is null.
      if (r.ok) MakeGradientTexture(f);
      break;
    case kVectorFillBitmap:
      f->bitmapKind = r.I32();
      f->bitmapId = r.I32();
      r.Six(w);
      f->matrix = FromSix(w);
      r.Skip(3);
      // Looks just at items stored before this shape, and the first match wins. Without a match
      // bitmapItem stays -1 and the fill draws nothing.
      for (int32_t i = 0; i < itemsSoFar && f->bitmapItem < 0; ++i) {
        if (d.items[i].type == kVectorItemBitmap && d.items[i].id == f->bitmapId) f->bitmapItem = i;
      }
      break;
    // An unknown type is no error: nothing more is read for it and FillStyle draws nothing.
    default: break;
  }
  return r.ok;
}

bool ReadShape(Reader& r, int32_t version, const CSprite* sprite, VectorData& d, int32_t index) {
  VectorItem& item = d.items[index];
  for (float& b : item.bounds) b = r.F32();
  // A group has at least its three counts, hence 3 words.
  item.groupCount = r.Count(3);
  item.groups = r.Alloc<VectorShapeGroup>(item.groupCount);
  for (int32_t g = 0; g < item.groupCount && r.ok; ++g) {
    VectorShapeGroup& group = item.groups[g];
    group.fillCount = r.Count(1);
    group.lineCount = r.Count(1);
    group.subshapeCount = r.Count(12);
    group.fills = r.Alloc<VectorFillStyle>(group.fillCount);
    // Passing `index` as the number of items so far keeps the bitmap search to the items before
    // this one.
    for (int32_t i = 0; i < group.fillCount && r.ok; ++i) ReadFill(r, version, sprite, d, index, &group.fills[i]);
    group.lines = r.Alloc<uint32_t>(group.lineCount);
    for (int32_t i = 0; i < group.lineCount && r.ok; ++i) group.lines[i] = r.U32();
    group.subshapes = r.Alloc<VectorSubshape>(group.subshapeCount);
    for (int32_t i = 0; i < group.subshapeCount && r.ok; ++i) ReadSubshape(r, version, group, &group.subshapes[i]);
  }
  return r.ok;
}

// Texels of a palette or 32-bit image: bytes (b0, b1, b2, b3) become (b2, b1, b0, b3).
uint8_t* Swizzled(const uint8_t* source, int32_t width, int32_t height) {
  // The caller frees the result with KV_FREE.
  auto* pixels = static_cast<uint8_t*>(KV_ALLOC(size_t(width) * size_t(height) * 4));
  for (int64_t i = 0; i < int64_t(width) * height; ++i) {
    const uint8_t* s = source + i * 4;
    uint8_t* p = pixels + i * 4;
    p[0] = s[2], p[1] = s[1], p[2] = s[0], p[3] = s[3];
  }
  return pixels;
}

// The decoded pixels, or null for data that does not decode to the stored size (or at all).
uint8_t* DecodeBitmap(int32_t kind, int32_t width, int32_t height, const uint8_t* colour, uint32_t colourLength,
                      const uint8_t* alpha, uint32_t alphaLength, const uint8_t* palette, uint32_t paletteLength,
                      const uint8_t* tables, uint32_t tablesLength, bool* png) {
  *png = false;
  int w = -1, h = -1;
  uint8_t* pixels = nullptr;
  const int64_t count = int64_t(width) * height;
  // 2^26 pixels, such as 8192 by 8192, are the most allowed, or 256 MiB of texels. The test stands
  // ahead of every allocation and product below.
  if (width <= 0 || height <= 0 || count > (int64_t(1) << 26)) return nullptr;
  switch (kind) {
    case 0: {
      const uint64_t total = uint64_t(tablesLength) + colourLength;
      // Kind 0 keeps its JPEG tables in the start block, shared between bitmaps, so they are put
      // in front of the image data to make one stream. The extra byte avoids an allocation of size
      // zero.
      auto* joined = static_cast<uint8_t*>(KV_ALLOC(size_t(total) + 1));
      if (tablesLength > 0) std::memcpy(joined, tables, tablesLength);
      std::memcpy(joined + tablesLength, colour, colourLength);
      pixels = JPEG_DecodeImage(joined, uint32_t(total), &w, &h);
      KV_FREE(joined);
      break;
    }
    case 1:
    case 2: pixels = JPEG_DecodeImage(colour, colourLength, &w, &h); break;
    case 3: {
      // The decoder keeps this buffer itself, so the pixels are copied out before PNG_FreeDecoded
      // and the caller gets a block it can free like the others.
      uint8_t* held = PNG_DecodeImage(colour, colourLength, &w, &h, false);
      if (held != nullptr && w == width && h == height) {
        pixels = static_cast<uint8_t*>(KV_ALLOC(size_t(count) * 4));
        std::memcpy(pixels, held, size_t(count) * 4);
      }
      PNG_FreeDecoded();  // the next PNG is decoded afresh
      *png = true;
      return pixels;
    }
    case 4: pixels = ReadGIF(colour, colourLength, &w, &h); break;
    case 5:
    case 8: {
      // Rows of palette indices are padded to 4 bytes: a width of 5 takes 8.
      const int64_t stride = (int64_t(width) + 3) & ~int64_t(3);
      const uint32_t entries = paletteLength / 4;
      if (int64_t(colourLength) < stride * height) return nullptr;
      auto* out = static_cast<uint8_t*>(KV_ALLOC(size_t(count) * 4));
      for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
          const uint32_t index = colour[y * stride + x];
          // A palette may be shorter than 256 entries: 64 bytes hold 16, and index 16 is then bad
          // data.
          if (index >= entries) {
            KV_FREE(out);
            return nullptr;
          }
          const uint8_t* e = palette + index * 4;
          uint8_t* p = out + (int64_t(y) * width + x) * 4;
          p[0] = e[2], p[1] = e[1], p[2] = e[0], p[3] = e[3];
        }
      }
      return out;
    }
    case 6:
    case 7:
    case 9:
      if (int64_t(colourLength) < count * 4) return nullptr;
      return Swizzled(colour, width, height);
    default: return nullptr;
  }
  // ReadBitmap hands the pixels on with the stored size, so an image of another size would be read
  // with the wrong extent.
  if (pixels != nullptr && (w != width || h != height)) {
    KV_FREE(pixels);
    return nullptr;
  }
  if (pixels != nullptr && kind == 2) {
    // One alpha byte per pixel, row by row, from a zlib stream of exactly that many bytes.
    auto* alphas = static_cast<uint8_t*>(KV_ALLOC(size_t(count) + 1));
    // The buffer has one byte more than needed so that a stream that is too long shows: it either
    // yields count + 1 bytes or makes uncompress fail.
    uLongf produced = uLongf(count + 1);
    const int result = uncompress(alphas, &produced, alpha, uLong(alphaLength));
    if (result != Z_OK || int64_t(produced) != count) {
      KV_FREE(alphas);
      KV_FREE(pixels);
      return nullptr;
    }
    for (int64_t i = 0; i < count; ++i) pixels[i * 4 + 3] = alphas[i];
    KV_FREE(alphas);
  }
  return pixels;
}

bool ReadBitmap(Reader& r, int32_t version, const CSprite* sprite, const uint8_t* tables, uint32_t tablesLength,
                VectorItem* item) {
  const int32_t kind = r.I32();
  item->width = r.I32();
  item->height = r.I32();
  // From version 8 the pixels come from a page entry and no image bytes follow, so the read ends
  // here.
  if (version >= 8) {
    item->pageEntry = r.I32();
    if (item->pageEntry < -1 || item->pageEntry >= sprite->entryCount) return r.Fail();
    return r.ok;
  }
  const uint32_t c = r.U32(), a = r.U32(), p = r.U32();
  // The sum is taken in 64 bits, so the 32-bit sum in the next step cannot wrap to a small length.
  if (!r.ok || uint64_t(c) + a + p > 0xFFFFFFFFull) return r.Fail();
  const uint8_t* blob = r.Bytes(c + a + p);
  // The bytes of a kind above 9 are stepped over and the item keeps no texture; fills that use it
  // draw nothing.
  if (!r.ok || kind > 9) return r.ok;
  bool png = false;
  uint8_t* pixels = DecodeBitmap(kind, item->width, item->height, blob, c, blob + c, a, blob + c + a, p, tables,
                                 tablesLength, &png);
  if (pixels == nullptr) return r.Fail();  // undecodable or not the stored size: bad data
  item->texture = Texture_CreateFromImage(item->width, item->height, pixels, size_t(item->width) * item->height * 4);
  item->page = item->texture >= 0 ? Texture_GetPage(item->texture) : nullptr;
  KV_FREE(pixels);
  return true;
}

// Runs after the items, since each placed object's item index is checked against itemCount.
// DrawObject then indexes the items without a test.
bool ReadFrames(Reader& r, VectorData& d) {
  d.stored = r.U32();
  // A frame takes at least 5 words, its object count and four bounds.
  d.frameCount = r.Count(5);
  d.xMin = r.Bound("frame bounds");
  d.xMax = r.Bound("frame bounds");
  d.yMin = r.Bound("frame bounds");
  d.yMax = r.Bound("frame bounds");
  d.maskCount = r.Count(1);
  d.maskWidth = r.I32();
  d.maskHeight = r.I32();
  // Masks with an empty side are refused; ReadMasks divides by the width.
  if (!r.ok || d.maskWidth < 0 || d.maskHeight < 0 || (d.maskCount > 0 && (d.maskWidth == 0 || d.maskHeight == 0))) {
    return r.Fail();
  }
  d.frames = r.Alloc<VectorFrame>(d.frameCount);
  for (int32_t f = 0; f < d.frameCount && r.ok; ++f) {
    VectorFrame& frame = d.frames[f];
    // One object takes 25 words: 4 for its fields, 12 for multiply, add and extra, 6 for the
    // matrix and 3 that are skipped.
    frame.objectCount = r.Count(25);
    for (float& b : frame.bounds) b = r.F32() * kTwips;
    frame.objects = r.Alloc<VectorPlacedObject>(frame.objectCount);
    for (int32_t i = 0; i < frame.objectCount && r.ok; ++i) {
      VectorPlacedObject& o = frame.objects[i];
      o.present = r.I32();
      o.item = r.I32();
      o.depth = r.I32();
      o.clipDepth = r.I32();
      if (o.item < 0 || o.item >= d.itemCount) return r.Fail();
      // The stored order of the first three channels is the reverse of the vertex colour's: the
      // first word goes to channel 2 and the third to channel 0.
      static constexpr int32_t kChannel[4] = {2, 1, 0, 3};
      for (int32_t c : kChannel) o.multiply[c] = r.I32();
      for (int32_t c : kChannel) o.add[c] = r.I32();
      o.fringeAdd[0] = 0;
      for (int32_t c = 1; c < 4; ++c) o.fringeAdd[c] = o.add[c];
      for (float& e : o.extra) e = r.F32() * kTwips;
      float w[6];
      r.Six(w);
      o.matrix = FromSix(w);
      r.Skip(3);
    }
  }
  return r.ok;
}

// Run-length masks: each byte a run of (bits 0-6) + 1 pixels of bit 7, over the whole mask.
bool ReadMasks(Reader& r, CSprite* sprite, const VectorData& d, bool decode) {
  if (d.maskWidth > kMostMaskSide || d.maskHeight > kMostMaskSide) return r.Fail("collision mask size");
  const int32_t stride = (d.maskWidth + 7) / 8;
  const int64_t pixels = int64_t(d.maskWidth) * d.maskHeight;
  // With the sides limited first, this 64-bit product cannot overflow. It also keeps each mask's
  // size within an int.
  if (int64_t(stride) * d.maskHeight * d.maskCount > kMostMaskBytes) return r.Fail("collision mask size");
  if (decode) {
    sprite->FreeMasks();
    sprite->masks = static_cast<SpriteMask*>(KV_ALLOC_CLEAR(sizeof(SpriteMask) * size_t(d.maskCount)));
    sprite->maskCount = d.maskCount;
    sprite->masksBuilt = true;
  }
  for (int32_t m = 0; m < d.maskCount && r.ok; ++m) {
    const uint32_t length = r.U32();
    const uint8_t* runs = r.Bytes(length);
    if (!r.ok) return false;
    // A mask that is not wanted is still stepped over, so a length that runs past the data is
    // caught either way.
    if (!decode) continue;
    SpriteMask& mask = sprite->masks[m];
    mask.size = int32_t(int64_t(stride) * d.maskHeight);
    mask.bits = static_cast<uint8_t*>(KV_ALLOC_CLEAR(size_t(mask.size) + 1));
    int64_t at = 0;
    for (uint32_t i = 0; i < length; ++i) {
      // 0x83 sets 4 pixels and 0x03 leaves 4 clear. Runs go on across row ends, so the row and
      // column come from the running pixel number. Pixels after the last run stay clear.
      const int32_t run = (runs[i] & 0x7F) + 1;
      if (at + run > pixels) return r.Fail();  // a run past the mask
      if ((runs[i] & 0x80) != 0) {
        for (int64_t p = at; p < at + run; ++p) {
          const int64_t y = p / d.maskWidth, x = p % d.maskWidth;
          // The high bit is the leftmost pixel: x = 10 is bit 0x20 of the row's second byte.
          mask.bits[y * stride + x / 8] |= uint8_t(0x80 >> (x % 8));
        }
      }
      at += run;
    }
  }
  return r.ok;
}

}  // namespace

// Blends the two records around t. With ratios 0 and 255 and a channel going from 0 to 255, t =
// 128 gives f = 128 and a value of 255 * 128 / 256 = 127. Below the first ratio or above the last,
// the end colour is used; an empty list gives 0.
uint32_t VectorGradient_Sample(const VectorGradientRecord* records, int32_t count, int32_t t) {
  if (records == nullptr || count <= 0) return 0;
  t = t < 0 ? 0 : t > 255 ? 255 : t;
  if (t < records[0].ratio) return records[0].colour;
  for (int32_t i = 1; i < count; ++i) {
    // Stops at the first later record at or above t. The one before it is at or below t, so f
    // stays within 0..256 even if the ratios are not sorted.
    if (records[i].ratio < t) continue;
    const int32_t r0 = records[i - 1].ratio, r1 = records[i].ratio;
    const uint32_t c0 = records[i - 1].colour, c1 = records[i].colour;
    // Two records with the same ratio make a hard step; the test avoids a division by zero.
    const int32_t f = r1 == r0 ? 0 : ((t - r0) << 8) / (r1 - r0);
    uint32_t out = 0;
    for (int32_t b = 0; b < 32; b += 8) {
      const uint32_t a = (c0 >> b) & 0xFF, z = (c1 >> b) & 0xFF;
      out |= ((z * uint32_t(f) / 256 + a * uint32_t(256 - f) / 256) & 0xFF) << b;
    }
    return out;
  }
  return records[count - 1].colour;
}

void VectorData_Free(VectorData* data) {
  if (data == nullptr) return;
  // Textures go first, because the items and fills that name them live in the blocks freed below.
  // This works for half-read data as well, since unread entries hold texture -1 and zero counts.
  for (int32_t i = 0; i < data->itemCount; ++i) {
    VectorItem& item = data->items[i];
    if (item.texture >= 0) Texture_Free(item.texture);
    for (int32_t g = 0; g < item.groupCount; ++g) {
      for (int32_t f = 0; f < item.groups[g].fillCount; ++f) {
        if (item.groups[g].fills[f].gradientTexture >= 0) Texture_Free(item.groups[g].fills[f].gradientTexture);
      }
    }
  }
  for (int32_t i = 0; i < data->blockCount; ++i) KV_FREE(data->blocks[i]);
  KV_FREE(data->blocks);
  // The object was built with placement new in a KV block, so it is destroyed by hand before the
  // block is freed.
  data->~VectorData();
  KV_FREE(data);
}

// Builds the data apart from the sprite and hands it over once all of it has been read. Just the
// masks are written to the sprite earlier, so a failure has to free those too.
bool Vector_Load(CSprite* sprite, const uint8_t* bytes, uint32_t size, int32_t xOrigin, int32_t yOrigin,
                 bool fromDataFile) {
  sprite->FreeVectorData();
  if (bytes == nullptr || size == 0) return false;
  auto* d = new (KV_ALLOC_CLEAR(sizeof(VectorData))) VectorData();
  Reader r(bytes, size, d);
  const uint32_t first = r.U32();
  // The top bit of the first word says that a version word follows; the other 31 bits are the
  // length of the JPEG tables. 0x80000010 means a version and then 16 bytes of tables, 0x00000010
  // means version 4 with the same tables.
  d->version = (first & 0x80000000u) != 0 ? r.I32() : 4;
  const uint32_t tablesLength = first & 0x7FFFFFFFu;
  const uint8_t* tables = r.Bytes(tablesLength);
  d->itemCount = r.Count(2);
  d->items = r.Alloc<VectorItem>(d->itemCount);
  for (int32_t i = 0; i < d->itemCount && r.ok; ++i) {
    VectorItem& item = d->items[i];
    item.type = r.I32();
    item.id = r.I32();
    // Items of another type consist of the type and id alone.
    if (item.type == kVectorItemShape) ReadShape(r, d->version, sprite, *d, i);
    if (item.type == kVectorItemBitmap) ReadBitmap(r, d->version, sprite, tables, tablesLength, &item);
  }
  if (r.ok) ReadFrames(r, *d);
  const bool decodeMasks = !fromDataFile || sprite->separateMasks;
  if (r.ok && d->maskCount > 0) ReadMasks(r, sprite, *d, decodeMasks);
  if (!r.ok) {
    if (g_DebugConsole) {
      g_DebugConsole->Output("invalid vector data in %s%s%s\n", sprite->name ? sprite->name : "<unnamed>",
                             r.failedField ? ": bad " : "", r.failedField ? r.failedField : "");
    }
    VectorData_Free(d);
    sprite->FreeMasks();
    sprite->frameCount = 0;
    return false;
  }
  sprite->vector = d;
  sprite->frameCount = d->frameCount;
  if (d->maskCount > 0) {
    // Masks decide the size when there are any; otherwise it is the right and lower bounds cut to
    // whole pixels, which Bound has kept within int range.
    sprite->width = d->maskWidth;
    sprite->height = d->maskHeight;
  } else {
    sprite->width = int32_t(d->xMax);
    sprite->height = int32_t(d->yMax);
  }
  if (!fromDataFile) sprite->separateMasks = true;
  // A data-file sprite with separate masks keeps the box and origin of its record.
  if (!(fromDataFile && sprite->separateMasks)) {
    sprite->bboxLeft = d->xMin;
    sprite->bboxTop = d->yMin;
    sprite->bboxRight = d->xMax;
    sprite->bboxBottom = d->yMax;
    sprite->originX = xOrigin;
    sprite->originY = yOrigin;
  }
  if (!fromDataFile) {
    sprite->bboxMode = 0;
    sprite->preload = true;
  }
  // The distance from the origin to the farthest corner of the box. A box of 0..32 on both axes
  // with origin (16, 16) gives 22.6, stored as 22.
  float radius = 0;
  const float xs[2] = {sprite->bboxLeft, sprite->bboxRight}, ys[2] = {sprite->bboxTop, sprite->bboxBottom};
  for (float x : xs) {
    for (float y : ys) {
      const float dx = x - float(sprite->originX), dy = y - float(sprite->originY);
      radius = std::fmax(radius, std::sqrt(dx * dx + dy * dy));
    }
  }
  // Bounds from the data file's record are not the vector data's: the radius is held to an int.
  sprite->cullRadius = radius < 2147483520.0f ? int32_t(radius) : INT32_MAX;
  return true;
}

// Returns false for a part whose own layout is bad. The page entries are stored on the sprite
// before Vector_Load runs, because the indices in the data are checked against entryCount.
bool Vector_ReadRecordPart(CSprite* sprite, const WadChunk& chunk, uint32_t at) {
  sprite->vectorFromDataFile = true;
  uint32_t version = 0;
  if (!chunk.FileU32(at, &version, "vector sprite version")) return false;
  at += 4;
  if (version >= 8) {
    uint32_t count = 0;
    if (!chunk.FileU32(at, &count, "vector sprite entry count") ||
        !chunk.CheckFileRange(at + 4, uint64_t(count) * 4, "vector sprite entries")) {
      return false;
    }
    at += 4;
    if (count > 0) {
      sprite->frameEntries = static_cast<TPageEntry**>(KV_ALLOC(sizeof(TPageEntry*) * count));
      sprite->entryCount = int32_t(count);
      for (uint32_t i = 0; i < count; ++i, at += 4) {
        uint32_t entry = 0;
        chunk.FileU32(at, &entry, "vector sprite entry");
        // An offset of 0 stands for no entry and becomes null, which the drawing code tests for.
        // Other entries point into the chunk's image, so that must outlive the sprite.
        if (entry != 0 && !chunk.CheckPageEntry(entry, "vector sprite entry")) return false;
        sprite->frameEntries[i] = entry != 0 ? reinterpret_cast<TPageEntry*>(chunk.image + entry) : nullptr;
      }
    }
  }
  // The vector data runs to the end of the chunk at most.
  const uint32_t end = chunk.offset + chunk.length;
  // `at` may equal `end`; Vector_Load then gets size 0 and leaves the sprite without vector data.
  if (at > end) return Wad_Fail(chunk.tag, "vector sprite data outside its chunk");
  Vector_Load(sprite, chunk.image + at, end - at, sprite->originX, sprite->originY, true);
  sprite->kind = SPRITE_KIND_VECTOR;
  return true;  // bad vector data leaves an empty sprite, not a failed load
}


bool Sprite_IsVectorPath(const char* path) {
  if (path == nullptr) return false;
  const size_t length = std::strlen(path);
  // The length test comes first so that the pointer to the last four characters stays inside the
  // string. Case does not matter: ".KVS" matches.
  return length >= 4 && strcasecmp(path + length - 4, ".kvs") == 0;
}

void CSprite::FreeVectorData() {
  VectorData_Free(vector);
  vector = nullptr;
}

bool CSprite::LoadVectorBytes(const uint8_t* data, uint32_t size, int32_t xOrigin, int32_t yOrigin) {
  // Clear resets the sprite, so its name and index are held across it; the name is needed for the
  // message if the load fails.
  const char* keptName = name;
  const int32_t keptIndex = index;
  Clear();
  name = keptName;
  index = keptIndex;
  if (!Vector_Load(this, data, size, xOrigin, yOrigin, false)) return false;
  // Set after success alone, so a failed load leaves the kind as Clear left it.
  kind = SPRITE_KIND_VECTOR;
  return true;
}
