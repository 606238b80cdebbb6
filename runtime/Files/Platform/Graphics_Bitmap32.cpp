// CBitmap32. Pixels are words with the colour in the low three bytes and alpha in the top byte;
// a word of at most 0xFFFFFF is a transparent pixel. Every pixel block is width x height words,
// so every row and column walk below stays inside [0, width) x [0, height).
#include "runtime/Files/Platform/Graphics_Bitmap32.h"

#include <algorithm>
#include <cstring>

#include "runtime/Files/Platform/TBitmap.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Builds 32-bit pixel blocks from other bitmaps, regions, raw words or a colour, then edits them
// in place. Each factory starts with a new invalid object and returns it even when the input is
// refused, so callers test validity instead of null. The converters copy every row first and only
// then run RemoveBackgroundAndSmooth, which needs the whole image because its key comes from the
// bottom row. The object owns its block, and whatever replaces the block frees the old one.
constexpr uint32_t kColourMask = 0xFFFFFF;
constexpr uint32_t kSmoothStep = 0x20000000;  // 32 of alpha

inline bool Transparent(uint32_t p) { return p <= kColourMask; }

}  // namespace

CBitmap32::~CBitmap32() { KV_FREE(pixels_); }

// Drops the old pixels first, so a refused size leaves the bitmap invalid. The product is taken in
// 64 bits, and the limit keeps the byte count at 0x7FFFFFFC or less, which fits size_. A width or
// height of 0 is accepted and gives a valid bitmap without pixels.
bool CBitmap32::Allocate(int32_t width, int32_t height) {
  Clear();
  if (width < 0 || height < 0 || int64_t(width) * height > 0x1FFFFFFF) return false;
  width_ = width;
  height_ = height;
  size_ = width * height * 4;
  pixels_ = static_cast<uint32_t*>(KV_ALLOC_CLEAR(size_t(size_)));
  valid_ = true;
  return true;
}

void CBitmap32::Clear() {
  KV_FREE(pixels_);
  pixels_ = nullptr;
  valid_ = false;
  width_ = height_ = size_ = 0;
}

CBitmap32* CBitmap32::CreateFilled(int32_t width, int32_t height, uint32_t colour) {
  auto* b = new CBitmap32();
  if (!b->Allocate(std::max(width, 1), std::max(height, 1))) return b;
  // Swaps the first and third colour bytes and forces full alpha: 0x112233 becomes 0xFF332211. The
  // top byte of the argument is dropped.
  const uint32_t word = (colour >> 16 & 0xFF) | (colour & 0xFF00) | (colour & 0xFF) << 16 |
                        0xFF000000u;
  std::fill(b->pixels_, b->pixels_ + size_t(b->width_) * b->height_, word);
  return b;
}

CBitmap32* CBitmap32::Copy(const CBitmap32* other) {
  auto* b = new CBitmap32();
  b->Assign(other);
  return b;
}

// Takes ownership in every case: a refused block is freed here, so the caller must not use or free
// it afterwards.
CBitmap32* CBitmap32::Adopt(uint32_t* pixels, int32_t width, int32_t height) {
  auto* b = new CBitmap32();
  if (!pixels || width < 0 || height < 0) {
    KV_FREE(pixels);
    return b;
  }
  b->pixels_ = pixels;
  b->width_ = width;
  b->height_ = height;
  b->size_ = width * height * 4;
  b->valid_ = true;
  return b;
}

void CBitmap32::Assign(const CBitmap32* other) {
  // Must come first: Allocate frees the current pixels, which would also be the source.
  if (other == this) return;
  if (!other || !other->valid_) {
    Clear();
    return;
  }
  if (Allocate(other->width_, other->height_))
    std::memcpy(pixels_, other->pixels_, size_t(size_));
}

// The region has to lie wholly inside the source and is not clipped. With a source 10 wide and x =
// 6, a width of 4 works and a width of 5 gives an invalid bitmap.
CBitmap32* CBitmap32::FromRegion(const CBitmap32* source, int32_t x, int32_t y, int32_t width,
                                 int32_t height) {
  auto* b = new CBitmap32();
  if (!source || !source->valid_ || x < 0 || y < 0 || width < 0 || height < 0 ||
      int64_t(x) + width > source->width_ || int64_t(y) + height > source->height_)
    return b;
  if (!b->Allocate(width, height)) return b;
  for (int32_t r = 0; r < height; ++r)
    std::memcpy(b->pixels_ + size_t(r) * width,
                source->pixels_ + size_t(y + r) * source->width_ + x, size_t(width) * 4);
  return b;
}

CBitmap32* CBitmap32::FromBitmap32(IBitmap* source, bool removeBackground, bool smoothEdges) {
  auto* b = new CBitmap32();
  if (!source || source->GetFormat() != kBitmap32) return b;
  if (!b->Allocate(source->GetWidth(), source->GetHeight())) return b;
  for (int32_t r = 0; r < b->height_; ++r) {
    uint8_t* row = nullptr;
    int32_t stride = 0;
    source->GetPixels(r, &row, &stride);
    // One missing or short row discards the whole result, so a partly filled bitmap is never
    // returned.
    if (!row || stride < b->width_ * 4) {
      b->Clear();
      return b;
    }
    std::memcpy(b->pixels_ + size_t(r) * b->width_, row, size_t(b->width_) * 4);
  }
  b->RemoveBackgroundAndSmooth(removeBackground, smoothEdges);
  return b;
}

CBitmap32* CBitmap32::FromRGBBitmap(IBitmap* source, bool removeBackground, bool smoothEdges) {
  auto* b = new CBitmap32();
  if (!source) return b;
  const int32_t format = source->GetFormat();
  if (format != kBitmap24 && format != kBitmap32) return b;
  const int32_t step = format == kBitmap24 ? 3 : 4;
  if (!b->Allocate(source->GetWidth(), source->GetHeight())) return b;
  for (int32_t r = 0; r < b->height_; ++r) {
    uint8_t* row = nullptr;
    int32_t stride = 0;
    source->GetPixels(r, &row, &stride);
    if (!row || stride < b->width_ * step) {
      b->Clear();
      return b;
    }
    uint32_t* out = b->pixels_ + size_t(r) * b->width_;
    // The fourth byte of a 32-bit source is ignored and every pixel starts opaque, unlike
    // FromBitmap32, which keeps the source's alpha.
    for (int32_t x = 0; x < b->width_; ++x, row += step)
      out[x] = uint32_t(row[0]) | uint32_t(row[1]) << 8 | uint32_t(row[2]) << 16 | 0xFF000000u;
  }
  b->RemoveBackgroundAndSmooth(removeBackground, smoothEdges);
  return b;
}

CBitmap32* CBitmap32::FromBitmap(IBitmap* source, bool removeBackground, bool smoothEdges) {
  if (!source) return new CBitmap32();
  const int32_t format = source->GetFormat();
  if (format == kBitmap24 || format == kBitmap32)
    return FromRGBBitmap(source, removeBackground, smoothEdges);
  TBitmap* copy = TBitmap::Create();
  copy->CopyFrom(source);
  CBitmap32* b = FromRGBBitmap(copy, removeBackground, smoothEdges);
  delete copy;
  return b;
}

// Keeping alpha needs a source that is already 32-bit; another format gives an invalid bitmap on
// that path.
CBitmap32* CBitmap32::FromTBitmap(TBitmap* source, bool removeBackground, bool smoothEdges,
                                  bool keepAlpha) {
  return keepAlpha ? FromBitmap32(source, removeBackground, smoothEdges)
                   : FromBitmap(source, removeBackground, smoothEdges);
}

// Smoothing happens only together with background removal. The passes depend on their order: the
// key pixels become transparent, then take a neighbour's colour, then lower the alpha around them.
void CBitmap32::RemoveBackgroundAndSmooth(bool removeBackground, bool smoothEdges) {
  if (!valid_ || width_ == 0 || height_ == 0 || !removeBackground) return;
  const int32_t w = width_, h = height_;
  uint32_t* px = pixels_;
  // The key is the colour of the bottom-left pixel, compared without alpha. Matching pixels are
  // cleared wherever they are, including inside the picture.
  const uint32_t key = px[size_t(h - 1) * w] & kColourMask;
  for (size_t i = 0, n = size_t(w) * h; i < n; ++i)
    if ((px[i] & kColourMask) == key) px[i] &= kColourMask;
  // Bleed: transparent pixels take a visible neighbour's colour so filtering at the edges
  // does not pull in the key colour.
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      uint32_t& p = px[size_t(y) * w + x];
      if (!Transparent(p)) continue;
      const uint32_t* candidates[4] = {
          x > 0 ? &px[size_t(y) * w + x - 1] : nullptr,
          x + 1 < w ? &px[size_t(y) * w + x + 1] : nullptr,
          y > 0 ? &px[size_t(y - 1) * w + x] : nullptr,
          y + 1 < h ? &px[size_t(y + 1) * w + x] : nullptr,
      };
      for (const uint32_t* c : candidates) {
        if (c && !Transparent(*c)) {
          // Alpha stays 0, so pixels visited later do not count this one as visible, and colour
          // spreads by one pixel only. The first visible neighbour wins, in the order left, right,
          // above, below.
          p = *c & kColourMask;
          break;
        }
      }
    }
  }
  if (!smoothEdges) return;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      if (!Transparent(px[size_t(y) * w + x])) continue;
      for (int32_t ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
        for (int32_t nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
          uint32_t& n = px[size_t(ny) * w + nx];
          // Each transparent pixel takes 32 of alpha from every neighbour, diagonals included: 255
          // next to three of them ends at 255 - 96 = 159. The test prevents a borrow below zero
          // and leaves transparent words alone. A pixel that starts at 255 stops at 31, so it
          // stays visible.
          if (n >= kSmoothStep) n -= kSmoothStep;
        }
    }
  }
}

TBitmap* CBitmap32::ToTBitmap() const {
  if (!valid_) return nullptr;
  TBitmap* t = TBitmap::Create();
  t->SetWidth(width_);
  t->SetHeight(height_);
  // The size must be set before this call, which makes the block from the current width and
  // height.
  uint8_t* pixels = t->GetPixels(0, nullptr, nullptr);
  if (pixels && size_) std::memcpy(pixels, pixels_, size_t(size_));
  return t;
}

OpaqueBounds* CBitmap32::GetOpaqueBounds() const {
  auto* bounds = new OpaqueBounds{0, 0, 0, 0};
  if (!valid_ || width_ == 0 || height_ == 0) return bounds;
  // Starts with the edges crossed over so that the first visible pixel sets all four. The edges
  // are inclusive: a single visible pixel at (3, 2) gives 3, 2, 3, 2. If nothing is visible these
  // start values are returned, for example 7, 7, 0, 0 for an 8 x 8 bitmap.
  int32_t left = width_ - 1, top = height_ - 1, right = 0, bottom = 0;
  for (int32_t y = 0; y < height_; ++y) {
    const uint32_t* row = pixels_ + size_t(y) * width_;
    for (int32_t x = 0; x < width_; ++x) {
      if (row[x] >> 24 == 0) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  *bounds = {float(left), float(top), float(right), float(bottom)};
  return bounds;
}

// Works on the shared top-left area; pixels beyond the mask keep their alpha. The mask's own alpha
// plays no part.
void CBitmap32::ApplyAlphaMask(const CBitmap32* mask) {
  if (!valid_ || !mask || !mask->valid_) return;
  const int32_t w = std::min(width_, mask->width_), h = std::min(height_, mask->height_);
  for (int32_t y = 0; y < h; ++y) {
    uint32_t* row = pixels_ + size_t(y) * width_;
    const uint32_t* m = mask->pixels_ + size_t(y) * mask->width_;
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t grey = ((m[x] & 0xFF) + (m[x] >> 8 & 0xFF) + (m[x] >> 16 & 0xFF)) / 3;
      // The smaller value wins, so a mask can only lower alpha. Mask bytes 255, 128 and 0 average
      // to 127: alpha 255 drops to 127, while alpha 100 stays.
      const uint32_t alpha = std::min(row[x] >> 24, grey);
      row[x] = (row[x] & kColourMask) | alpha << 24;
    }
  }
}

// Resamples by nearest pixel without blending. A refused size leaves the bitmap as it was, unlike
// Allocate, which clears it first.
void CBitmap32::Resize(int32_t width, int32_t height) {
  if (!valid_ || (width == width_ && height == height_) || width < 0 || height < 0) return;
  if (int64_t(width) * height > 0x1FFFFFFF) return;
  auto* resized =
      static_cast<uint32_t*>(KV_ALLOC_CLEAR(size_t(width) * size_t(height) * 4 + 4));
  // An empty bitmap has nothing to sample: the new pixels stay clear.
  for (int32_t y = 0; y < height && width_ > 0 && height_ > 0; ++y) {
    // Scales the row index down with integer division: going from 2 rows to 4, rows 0 to 3 read
    // source rows 0, 0, 1, 1. The 64-bit product keeps large sizes from overflowing.
    const uint32_t* src = pixels_ + size_t(int64_t(y) * height_ / height) * width_;
    for (int32_t x = 0; x < width; ++x)
      resized[size_t(y) * width + x] = src[int64_t(x) * width_ / width];
  }
  // The old block can go only now, since the loop above reads from it.
  KV_FREE(pixels_);
  pixels_ = resized;
  width_ = width;
  height_ = height;
  size_ = width * height * 4;
}
