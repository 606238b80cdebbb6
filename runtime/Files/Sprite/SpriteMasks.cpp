// Collision masks: which mask a frame uses, masks built from the frames' alpha or as ellipse and
// diamond shapes, sprite_collision_mask's box and masks, and the scaled box instances use.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Platform/Graphics_Bitmap32.h"
#include "runtime/Files/Sprite/NineSlice.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The result lies in [0, count) for a negative value too: -1 with 4 masks gives 3. count must be
// above zero.
inline int32_t PositiveMod(int32_t value, int32_t count) {
  const int32_t m = value % count;
  return m < 0 ? m + count : m;
}

// The leftmost pixel is the top bit of its byte: x = 10 sets 0x20 in byte 1 of the row. Callers
// keep x and y inside the mask.
inline void SetBit(uint8_t* mask, int32_t stride, int32_t x, int32_t y) {
  mask[y * stride + (x >> 3)] |= uint8_t(0x80u >> (x & 7));
}

// A nine-slice edge m in frame pixels mapped to target units (see ComputeScaledBBox).
float MapNineSliceEdge(float m, int32_t size, int32_t low, int32_t high, float centre, float lowPart,
                       float target) {
  // The low and high parts keep their size and the middle stretches. With size 32, slices of 8 and
  // a target of 64, centre is 48 and lowPart 8: edge 4 stays 4, 16 becomes 32, 24 becomes 56 and
  // 32 becomes 64.
  float mapped;
  if (m <= float(low)) {
    mapped = m;
  } else if (m >= float(size - high)) {
    mapped = m - float(size - high) + centre + lowPart;
  } else {
    // Reached only when low < m < size - high, so the divisor is positive.
    mapped = (m - float(low)) / float(size - high - low) * centre + lowPart;
  }
  // Matters when the target is smaller than the low slice: edge 7 in a target of 5 gives 5.
  return std::min(mapped, target);
}

// As the target shrinks the centre goes first, then the high part, and the low part last. With
// slices of 8, a target of 64 leaves a centre of 48, 12 leaves no centre and a full low part, and
// 5 cuts the low part to 5.
void NineSliceParts(float target, int32_t low, int32_t high, float* centre, float* lowPart) {
  if (float(low) > target) {
    *centre = 0;
    *lowPart = target;
  } else if (target < float(high + low)) {
    *centre = 0;
    *lowPart = float(low);
  } else {
    *centre = target - float(high + low);
    *lowPart = float(low);
  }
}

}  // namespace

// Masks built at run time take precedence over those in the data file. Null means there is no bit
// mask, and MaskSampler then treats the whole box window as solid. Frames wrap, so frame -1 of
// four separate masks uses mask 3.
const uint8_t* CSprite::GetMaskBits(int32_t frame) const {
  if (masksBuilt && maskCount > 0) {
    if (!separateMasks) return masks[0].bits;
    return masks[PositiveMod(frame, maskCount)].bits;
  }
  if (storedMasks == nullptr || storedMaskCount <= 0) return nullptr;
  if (!separateMasks) return storedMasks;
  const size_t maskBytes = size_t(MaskStride()) * size_t(height);
  return storedMasks + size_t(PositiveMod(frame, storedMaskCount)) * maskBytes;
}

// Stored masks are not touched, as they lie in the file image, so GetMaskBits falls back to them
// afterwards. Pointers it returned to built masks are dead after this call.
void CSprite::FreeMasks() {
  if (masksBuilt) {
    for (int32_t i = 0; i < maskCount; ++i) KV_FREE(masks[i].bits);
    KV_FREE(masks);
  }
  masks = nullptr;
  masksBuilt = false;
  maskCount = 0;
}

namespace {

// `count` cleared masks of the sprite's size.
SpriteMask* NewMasks(int32_t count, int32_t maskBytes) {
  // Each mask's bits are an allocation of their own, matching the per-mask free in FreeMasks.
  auto* masks = static_cast<SpriteMask*>(KV_ALLOC(sizeof(SpriteMask) * size_t(count)));
  for (int32_t i = 0; i < count; ++i) {
    masks[i].size = maskBytes;
    masks[i].bits = static_cast<uint8_t*>(KV_ALLOC_CLEAR(size_t(maskBytes)));
  }
  return masks;
}

}  // namespace

// Built masks are dropped even when the conditions below allow no new ones.
void CSprite::BuildPreciseMasks() {
  FreeMasks();
  if (!preciseMask || !transparent || frameCount <= 0 || kind != SPRITE_KIND_BITMAP || UsesForeignEntries()) {
    return;
  }
  if (bitmapCount <= 0 || width <= 0 || height <= 0) return;
  // The lower count keeps the loop within the bitmaps that exist.
  const int32_t count = std::min(frameCount, bitmapCount);
  masks = NewMasks(count, MaskStride() * height);
  maskCount = count;
  masksBuilt = true;
  for (int32_t i = 0; i < count; ++i) BuildMaskBits(nullptr, masks[i].bits, bitmaps[i], SPRITE_MASK_PRECISE);
}

// target must hold stride * height bytes and is cleared first. The bitmap is needed for precise
// masks alone; ellipse and diamond come from the collision box, which must be set before.
void CSprite::BuildMaskBits(const uint8_t* mask0, uint8_t* target, const CBitmap32* bitmap,
                            int32_t maskKind) const {
  const int32_t stride = MaskStride();
  const int32_t maskBytes = stride * height;
  std::memset(target, 0, size_t(maskBytes));
  if (maskKind == SPRITE_MASK_PRECISE) {
    if (bitmap != nullptr && bitmap->IsValid()) {
      const Bitmap32Data data = bitmap->GetData();
      // A bitmap of another size is clipped to the overlap, while its rows are still stepped by
      // its own width.
      const int32_t w = std::min(width, bitmap->GetWidth()), h = std::min(height, bitmap->GetHeight());
      for (int32_t y = 0; y < h; ++y) {
        const uint32_t* row = data.pixels + size_t(y) * size_t(bitmap->GetWidth());
        for (int32_t x = 0; x < w; ++x) {
          // Any alpha above 0 is solid. The tolerance of SetCollisionMask affects the automatic
          // box and not these bits.
          if ((row[x] >> 24) != 0) SetBit(target, stride, x, y);
        }
      }
    }
  } else if (maskKind == SPRITE_MASK_ELLIPSE || maskKind == SPRITE_MASK_DIAMOND) {
    const float l = bboxLeft, t = bboxTop, r = bboxRight, b = bboxBottom;
    // The extra half pixel makes the shape reach the outer edges of the border pixels. For a box
    // from 0 to 9, cx is 4.5 and hx is 5, so x = 0 gives dx = -0.9 and is inside on the middle
    // rows. A box one pixel wide still has hx = 0.5.
    const float cx = (l + r) / 2, hx = cx - l + 0.5f, cy = (t + b) / 2, hy = cy - t + 0.5f;
    if (hx > 0 && hy > 0) {
      for (int32_t y = int32_t(t); y <= int32_t(b); ++y) {
        for (int32_t x = int32_t(l); x <= int32_t(r); ++x) {
          const float dx = (float(x) - cx) / hx, dy = (float(y) - cy) / hy;
          const bool inside =
              maskKind == SPRITE_MASK_ELLIPSE ? dx * dx + dy * dy < 1 : std::fabs(dx) + std::fabs(dy) < 1;
          if (!inside || x < 0 || y < 0 || x >= width) continue;
          // Stands in for a test of y against height: rows below the sprite fall at or past
          // maskBytes.
          if (y * stride + (x >> 3) >= maskBytes) continue;
          SetBit(target, stride, x, y);
        }
      }
    }
  }
  if (mask0 != nullptr) {
    for (int32_t i = 0; i < maskBytes; ++i) target[i] |= mask0[i];
  }
}

namespace {

// The rectangle of pixels whose alpha is above `tolerance` (top byte); false when none.
bool AlphaBox(const CBitmap32* bitmap, uint32_t tolerance, float* left, float* top, float* right, float* bottom) {
  // The box passed in is grown, not reset, so calls for several frames add up to their union. The
  // caller seeds it with inverted extremes, and a frame without a match leaves it unchanged.
  if (bitmap == nullptr || !bitmap->IsValid()) return false;
  const Bitmap32Data data = bitmap->GetData();
  const int32_t w = bitmap->GetWidth(), h = bitmap->GetHeight();
  bool any = false;
  for (int32_t y = 0; y < h; ++y) {
    const uint32_t* row = data.pixels + size_t(y) * size_t(w);
    for (int32_t x = 0; x < w; ++x) {
      // Alpha is compared in place in the top byte, so the tolerance must be shifted the same way:
      // 0x80000000 admits alpha 129 and up.
      if ((row[x] & 0xFF000000u) <= tolerance) continue;
      *left = std::min(*left, float(x));
      *right = std::max(*right, float(x));
      *top = std::min(*top, float(y));
      *bottom = std::max(*bottom, float(y));
      any = true;
    }
  }
  return any;
}

// Trims an owned frame entry to the frame's non-transparent pixels.
void TrimEntry(TPageEntry* entry, const CBitmap32* bitmap) {
  float l = 3.4028235e38f, t = 3.4028235e38f, r = -3.4028235e38f, b = -3.4028235e38f;
  if (!AlphaBox(bitmap, 0, &l, &t, &r, &b)) {
    // A blank frame gets a one-pixel target and keeps its source rectangle.
    entry->targetX = entry->targetY = 0;
    entry->targetWidth = entry->targetHeight = 1;
    return;
  }
  // Both edges are inclusive, so pixels 3 to 10 make a width of 8.
  const int16_t w = int16_t(r - l + 1), h = int16_t(b - t + 1);
  // The source start moves by the same amount that targetX and targetY record, so the trimmed
  // pixels land where they were in the frame.
  entry->sourceX = int16_t(entry->sourceX + int16_t(l));
  entry->sourceY = int16_t(entry->sourceY + int16_t(t));
  entry->sourceWidth = entry->targetWidth = w;
  entry->sourceHeight = entry->targetHeight = h;
  entry->targetX = int16_t(l);
  entry->targetY = int16_t(t);
}

}  // namespace

// Mode 1 takes the full frame, 2 the given rectangle and 0 the visible pixels of the frames;
// another mode keeps the present box. The box is settled before the masks because ellipse and
// diamond are drawn inside it.
void CSprite::SetCollisionMask(bool separate, int32_t bboxModeValue, const SpriteBox& rect, int32_t maskKind,
                               uint32_t tolerance) {
  if (kind != SPRITE_KIND_BITMAP) return;
  FreeMasks();
  if (UsesForeignEntries()) return;
  if (bboxModeValue == 1) {
    bboxMode = bboxModeValue;
    bboxLeft = bboxTop = 0;
    bboxRight = float(width - 1);
    bboxBottom = float(height - 1);
  } else if (bboxModeValue == 2) {
    bboxMode = bboxModeValue;
    const float maxX = float(width - 1), maxY = float(height - 1);
    // With width 32 a right edge of 40 becomes 31. The inner max keeps the upper limit from
    // falling below 0 for an empty sprite, which std::clamp does not permit.
    bboxLeft = std::clamp(rect.left, 0.0f, std::max(maxX, 0.0f));
    bboxRight = std::clamp(rect.right, 0.0f, std::max(maxX, 0.0f));
    bboxTop = std::clamp(rect.top, 0.0f, std::max(maxY, 0.0f));
    bboxBottom = std::clamp(rect.bottom, 0.0f, std::max(maxY, 0.0f));
  } else if (bboxModeValue == 0) {
    bboxMode = bboxModeValue;
    float l = 3.4028235e38f, t = 3.4028235e38f, r = -3.4028235e38f, b = -3.4028235e38f;
    bool any = false;
    for (int32_t i = 0; i < bitmapCount; ++i) {
      if (AlphaBox(bitmaps[i], tolerance, &l, &t, &r, &b)) any = true;
      if (ownsEntries && i < entryCount && frameEntries[i] != nullptr) TrimEntry(frameEntries[i], bitmaps[i]);
    }
    // Without a visible pixel the inverted seeds would remain, so the box falls back to the single
    // pixel at 0, 0.
    if (frameCount <= 0 || !any) l = t = r = b = 0;
    bboxLeft = l;
    bboxTop = t;
    bboxRight = r;
    bboxBottom = b;
  }
  // A rectangle needs no bits: the box alone describes it.
  if (maskKind == SPRITE_MASK_RECTANGLE || frameCount <= 0 || width <= 0 || height <= 0) return;
  masks = NewMasks(frameCount, MaskStride() * height);
  maskCount = frameCount;
  masksBuilt = true;
  // Frames without a bitmap give null: their precise mask adds no pixels, while ellipse and
  // diamond are built all the same.
  auto bitmapOf = [&](int32_t i) -> const CBitmap32* { return i < bitmapCount ? bitmaps[i] : nullptr; };
  if (separate) {
    for (int32_t i = 0; i < frameCount; ++i) BuildMaskBits(nullptr, masks[i].bits, bitmapOf(i), maskKind);
  } else {
    BuildMaskBits(nullptr, masks[0].bits, bitmapOf(0), maskKind);
    for (int32_t i = 1; i < frameCount; ++i) BuildMaskBits(masks[0].bits, masks[i].bits, bitmapOf(i), maskKind);
  }
}

// The result is relative to the instance position and leaves rotation out. Absolute scales are
// used first, as the nine-slice mapping needs a positive target size, and mirroring follows.
SpriteBox CSprite::ComputeScaledBBox(float xscale, float yscale) const {
  // With integer positions the far edges become inclusive: box 0 to 15 with origin 8 at scale 1
  // spans -8 to 8, or -8 to 7 in this mode.
  const float e = g_Options.IntegerCollisionPositions ? 1.0f : 0.0f;
  const float ax = std::fabs(xscale), ay = std::fabs(yscale);
  const float ox = float(originX), oy = float(originY);
  SpriteBox box;
  if (nineSlice == nullptr || !nineSlice->enabled) {
    box = {(bboxLeft - ox) * ax, (bboxTop - oy) * ay, (bboxRight + 1 - ox) * ax, (bboxBottom + 1 - oy) * ay};
  } else {
    const CNineSliceData& n = *nineSlice;
    const float targetW = float(width) * ax, targetH = float(height) * ay;
    float g = 0, f = 0, gv = 0, fv = 0;
    NineSliceParts(targetW, n.left, n.right, &g, &f);
    NineSliceParts(targetH, n.top, n.bottom, &gv, &fv);
    // The edge goes through the slices but the origin scales plainly. In a 32-wide sprite at scale
    // 2 with slices of 8 and origin 16, a left edge of 4 gives 4 - 32 = -28, where plain scaling
    // gives -24.
    box.left = MapNineSliceEdge(bboxLeft, width, n.left, n.right, g, f, targetW) - ox * ax;
    box.right = MapNineSliceEdge(bboxRight + 1, width, n.left, n.right, g, f, targetW) - ox * ax;
    box.top = MapNineSliceEdge(bboxTop, height, n.top, n.bottom, gv, fv, targetH) - oy * ay;
    box.bottom = MapNineSliceEdge(bboxBottom + 1, height, n.top, n.bottom, gv, fv, targetH) - oy * ay;
  }
  // Negating reverses the order of the edges, which the swaps restore: -8 to 4 becomes 8 and -4,
  // then -4 to 8.
  if (xscale < 0) box.left = -box.left, box.right = -box.right;
  if (yscale < 0) box.top = -box.top, box.bottom = -box.bottom;
  if (box.left > box.right) std::swap(box.left, box.right);
  if (box.top > box.bottom) std::swap(box.top, box.bottom);
  // Taken off after the swaps, so it comes from the greater edge for mirrored sprites too.
  box.right -= e;
  box.bottom -= e;
  return box;
}
