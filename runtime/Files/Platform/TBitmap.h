// The general bitmap behind the IBitmap interface and the loader that makes bitmaps from raw
// pixels. A TBitmap keeps its pixels in one block: a 52-byte header (pixel offset at byte 8, a
// bitmap-information header at byte 12 whose bit count matches the pixel format) followed by
// the rows, stride bytes each.
#pragma once
#include <cstdint>

// Pixel formats: bits per pixel 1, 4, 8, 15, 16, 24, 32.
enum BitmapFormat : int32_t {
  kBitmap1 = 1, kBitmap4 = 2, kBitmap8 = 3, kBitmap15 = 4, kBitmap16 = 5, kBitmap24 = 6,
  kBitmap32 = 7
};

constexpr int32_t kBitmapHeaderSize = 52;

class IBitmap {
 public:
  virtual ~IBitmap() = default;
  virtual void SetWidth(int32_t width) = 0;
  virtual int32_t GetWidth() const = 0;
  virtual void SetHeight(int32_t height) = 0;
  virtual int32_t GetHeight() const = 0;
  virtual void SetFormat(int32_t format) = 0;
  virtual int32_t GetFormat() const = 0;
  // The first pixel, with the address of `row` (null outside the bitmap) and the stride.
  virtual uint8_t* GetPixels(int32_t row, uint8_t** rowAddress, int32_t* stride) = 0;
  virtual void ReleasePixels(void* handle) = 0;
  virtual void CopyFrom(IBitmap* other) = 0;
  virtual void FreePixels() = 0;
  virtual void* Auxiliary() = 0;
  // Adopts a block with the header above; a block too small for its header's size is freed and
  // the bitmap left empty.
  virtual void SetData(uint8_t* block, int32_t size) = 0;
};

class TBitmap final : public IBitmap {
 public:
  static TBitmap* Create();
  ~TBitmap() override;
  void SetWidth(int32_t width) override;
  int32_t GetWidth() const override { return width_; }
  void SetHeight(int32_t height) override;
  int32_t GetHeight() const override { return height_; }
  void SetFormat(int32_t format) override;
  int32_t GetFormat() const override { return format_; }
  uint8_t* GetPixels(int32_t row, uint8_t** rowAddress, int32_t* stride) override;
  void ReleasePixels(void*) override {}
  void CopyFrom(IBitmap* other) override;
  void FreePixels() override;
  void* Auxiliary() override { return nullptr; }
  void SetData(uint8_t* block, int32_t size) override;

  const uint8_t* Block() const { return block_; }
  int32_t BlockSize() const { return blockSize_; }
  int32_t Stride() const { return stride_; }
  int32_t ChangeCount() const { return changes_; }

  static int32_t StrideFor(int32_t format, int32_t width);
  static int32_t FormatForBitCount(int32_t bits);
  static int32_t BitCountFor(int32_t format);
  // A block of the header and zeroed rows (pixel offset 52).
  static uint8_t* MakeBlock(int32_t width, int32_t height, int32_t format, int32_t* size);

 private:
  TBitmap() = default;
  void Changed();
  void Release();  // frees the block without counting a change
  uint8_t* block_ = nullptr;
  uint8_t* pixels_ = nullptr;
  int32_t blockSize_ = 0;
  int32_t format_ = kBitmap32;
  int32_t width_ = 0, height_ = 0, stride_ = 0;
  int32_t changes_ = -1;
};

class IBitmapLoader {
 public:
  virtual ~IBitmapLoader() = default;
  virtual bool Unused() { return false; }
  virtual int32_t GetCount() const = 0;
  // A new TBitmap holding a copy of image `index`, or null when there is no such image.
  virtual TBitmap* CreateBitmap(int32_t index) const = 0;
};

class BitmapLoader final : public IBitmapLoader {
 public:
  BitmapLoader(uint8_t* block, int32_t size) : block_(block), size_(size) {}
  ~BitmapLoader() override;
  int32_t GetCount() const override { return block_ ? 1 : 0; }
  TBitmap* CreateBitmap(int32_t index) const override;

 private:
  uint8_t* block_;
  int32_t size_;
};

// A loader with one 32-bit image holding a copy of width x height x 4 pixel bytes; null for a
// missing image or a size below 1.
BitmapLoader* BitmapLoader_Create(const uint8_t* pixels, int32_t width, int32_t height);
