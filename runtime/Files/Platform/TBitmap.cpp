// TBitmap: the block is made on first use of the pixels, its header always matches the bitmap's
// size and format, and every change of size, format or content bumps the change counter.
#include "runtime/Files/Platform/TBitmap.h"

#include <cstring>

#include "runtime/Platform/MemoryManager.h"

namespace {

// Makes and owns blocks that hold a header followed directly by the pixel rows. Changing the size
// or format frees the block and GetPixels makes a cleared one later, so pixel pointers fetched
// earlier are dead after such a change. Changed recomputes the stride that GetPixels uses to find
// a row. BitmapLoader keeps one finished 32-bit block and gives each bitmap its own copy through
// SetData.
constexpr int32_t kInfoOffset = 12;

// Copies through memcpy, so p needs no alignment.
uint32_t Get32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void Put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
void Put16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

}  // namespace

// Rows are packed without padding: 5 pixels of 24 bits take 15 bytes. An unlisted format is
// measured as 32-bit.
int32_t TBitmap::StrideFor(int32_t format, int32_t width) {
  switch (format) {
    case kBitmap1: return width / 8;
    case kBitmap4: return width / 2;
    case kBitmap8: return width;
    case kBitmap15:
    case kBitmap16: return width * 2;
    case kBitmap24: return width * 3;
    default: return width * 4;
  }
}

int32_t TBitmap::FormatForBitCount(int32_t bits) {
  switch (bits) {
    case 1: return kBitmap1;
    case 4: return kBitmap4;
    case 8: return kBitmap8;
    case 15: return kBitmap15;
    case 16: return kBitmap16;
    case 24: return kBitmap24;
    default: return kBitmap32;
  }
}

int32_t TBitmap::BitCountFor(int32_t format) {
  // Indexed by the format number, so the order must follow the format constants. Entry 0 is never
  // read.
  static constexpr int32_t kBits[] = {32, 1, 4, 8, 15, 16, 24, 32};
  return format >= 1 && format <= 7 ? kBits[format] : 32;
}

// The size stays 0 when null is returned. The total is computed in 64 bits and must fit an
// int32_t; a width or height of 0 still gives a block with just the header.
uint8_t* TBitmap::MakeBlock(int32_t width, int32_t height, int32_t format, int32_t* size) {
  *size = 0;
  if (width < 0 || height < 0) return nullptr;
  const int64_t bytes = int64_t(StrideFor(format, width)) * height + kBitmapHeaderSize;
  if (bytes > 0x7FFFFFFF) return nullptr;
  auto* block = static_cast<uint8_t*>(KV_ALLOC_CLEAR(size_t(bytes)));
  // SetData reads this offset and the width and height back, and CopyFrom reads the bit count, so
  // these positions must change together.
  Put32(block + 8, kBitmapHeaderSize);
  Put32(block + kInfoOffset, 40);
  Put32(block + kInfoOffset + 4, uint32_t(width));
  Put32(block + kInfoOffset + 8, uint32_t(height));
  Put16(block + kInfoOffset + 12, 1);
  Put16(block + kInfoOffset + 14, uint16_t(BitCountFor(format)));
  *size = int32_t(bytes);
  return block;
}

TBitmap* TBitmap::Create() { return new TBitmap(); }

TBitmap::~TBitmap() { KV_FREE(block_); }

void TBitmap::Changed() {
  stride_ = StrideFor(format_, width_);
  ++changes_;
}

// Setting the same width keeps the pixels but still counts as a change.
void TBitmap::SetWidth(int32_t width) {
  // The block no longer fits the new size; it is made again on the next use.
  if (width != width_) Release();
  width_ = width;
  Changed();
}

void TBitmap::SetHeight(int32_t height) {
  if (height != height_) Release();
  height_ = height;
  Changed();
}

void TBitmap::SetFormat(int32_t format) {
  if (format != format_) Release();
  format_ = format;
  Changed();
}

uint8_t* TBitmap::GetPixels(int32_t row, uint8_t** rowAddress, int32_t* stride) {
  if (!block_) {
    block_ = MakeBlock(width_, height_, format_, &blockSize_);
    pixels_ = block_ ? block_ + kBitmapHeaderSize : nullptr;
  }
  // A row outside the bitmap gets a null address, while the return value is still the start of the
  // pixels. The stride is reported even if no block could be made.
  if (rowAddress)
    *rowAddress = pixels_ && row >= 0 && row < height_ ? pixels_ + size_t(row) * stride_ : nullptr;
  if (stride) *stride = stride_;
  return pixels_;
}

// The source must be a different bitmap, because this one's pixels are freed before the source is
// read.
void TBitmap::CopyFrom(IBitmap* other) {
  Release();
  if (!other) {
    Changed();
    return;
  }
  width_ = other->GetWidth();
  height_ = other->GetHeight();
  format_ = other->GetFormat();
  int32_t otherStride = 0;
  const uint8_t* source = other->GetPixels(0, nullptr, &otherStride);
  block_ = MakeBlock(width_, height_, format_, &blockSize_);
  pixels_ = block_ ? block_ + kBitmapHeaderSize : nullptr;
  if (block_) {
    // The format comes from the header's bit count, which matches the copied rows.
    format_ = FormatForBitCount(int32_t(block_[kInfoOffset + 14] | block_[kInfoOffset + 15] << 8));
    stride_ = StrideFor(format_, width_);
    // Rows are copied in one piece, which needs equal strides; otherwise the new block stays
    // cleared.
    if (source && otherStride == stride_)
      std::memcpy(pixels_, source, size_t(stride_) * size_t(height_));
  }
  Changed();
}

// Size, format and stride are left alone, so the next GetPixels can make an equal block.
void TBitmap::Release() {
  KV_FREE(block_);
  block_ = pixels_ = nullptr;
  blockSize_ = 0;
}

void TBitmap::FreePixels() {
  Release();
  ++changes_;
}

// Takes ownership of the block and frees it if refused, leaving an empty 0 x 0 bitmap. Pixels are
// read as 32-bit whatever bit count the header gives.
void TBitmap::SetData(uint8_t* block, int32_t size) {
  Release();
  width_ = height_ = 0;
  format_ = kBitmap32;
  stride_ = 0;
  if (!block) return;
  // The -1 values make a block too short for a header fail the same test as a bad one.
  int64_t w = -1, h = -1, offset = -1;
  if (size >= kBitmapHeaderSize) {
    offset = Get32(block + 8);
    w = int32_t(Get32(block + kInfoOffset + 4));
    h = int32_t(Get32(block + kInfoOffset + 8));
  }
  if (w < 0 || h < 0 || offset < kBitmapHeaderSize || offset + w * h * 4 > size) {
    KV_FREE(block);
    return;
  }
  block_ = block;
  blockSize_ = size;
  pixels_ = block + offset;
  width_ = int32_t(w);
  height_ = int32_t(h);
  stride_ = width_ * 4;
}

BitmapLoader::~BitmapLoader() { KV_FREE(block_); }

// The bitmap owns and later frees the copy, so the loader's block can serve any number of calls.
TBitmap* BitmapLoader::CreateBitmap(int32_t index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  auto* copy = static_cast<uint8_t*>(KV_ALLOC(size_t(size_)));
  std::memcpy(copy, block_, size_t(size_));
  TBitmap* bitmap = TBitmap::Create();
  bitmap->SetData(copy, size_);
  return bitmap;
}

BitmapLoader* BitmapLoader_Create(const uint8_t* pixels, int32_t width, int32_t height) {
  if (!pixels || width < 1 || height < 1) return nullptr;
  int32_t size = 0;
  uint8_t* block = TBitmap::MakeBlock(width, height, kBitmap32, &size);
  if (!block) return nullptr;
  // A single copy is enough because 32-bit rows are packed on both sides; the caller must supply
  // width * height * 4 bytes.
  std::memcpy(block + kBitmapHeaderSize, pixels, size_t(width) * size_t(height) * 4);
  return new BitmapLoader(block, size);
}
