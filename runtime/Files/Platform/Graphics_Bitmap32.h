// The 32-bit working bitmap of run-time sprites and backgrounds: built from bitmaps, regions
// or a colour, with background removal, edge smoothing, alpha masks, bounds and resizing.
// A bitmap is valid with width x height pixels (row by row, top first), or invalid with none;
// operations on an invalid bitmap do nothing and conversions from it answer null.
#pragma once
#include <cstdint>

class IBitmap;
class TBitmap;

struct Bitmap32Data {
  int32_t size;  // bytes
  uint32_t* pixels;
};

struct OpaqueBounds {
  float left, top, right, bottom;
};

class CBitmap32 {
 public:
  virtual ~CBitmap32();
  CBitmap32(const CBitmap32&) = delete;
  CBitmap32& operator=(const CBitmap32&) = delete;

  static CBitmap32* CreateFilled(int32_t width, int32_t height, uint32_t colour);
  static CBitmap32* Copy(const CBitmap32* other);
  static CBitmap32* FromRegion(const CBitmap32* source, int32_t x, int32_t y, int32_t width,
                               int32_t height);
  static CBitmap32* FromBitmap32(IBitmap* source, bool removeBackground, bool smoothEdges);
  static CBitmap32* FromRGBBitmap(IBitmap* source, bool removeBackground, bool smoothEdges);
  static CBitmap32* FromBitmap(IBitmap* source, bool removeBackground, bool smoothEdges);
  static CBitmap32* FromTBitmap(TBitmap* source, bool removeBackground, bool smoothEdges,
                                bool keepAlpha);
  // Pixels taken over by a new valid bitmap (a memory-manager block of width x height words).
  static CBitmap32* Adopt(uint32_t* pixels, int32_t width, int32_t height);

  void Assign(const CBitmap32* other);
  Bitmap32Data GetData() const { return {size_, pixels_}; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  bool IsValid() const { return valid_; }
  TBitmap* ToTBitmap() const;
  // Owned by the caller.
  OpaqueBounds* GetOpaqueBounds() const;
  void ApplyAlphaMask(const CBitmap32* mask);
  void Resize(int32_t width, int32_t height);

 private:
  CBitmap32() = default;
  bool Allocate(int32_t width, int32_t height);
  void Clear();
  void RemoveBackgroundAndSmooth(bool removeBackground, bool smoothEdges);
  bool valid_ = false;
  int32_t width_ = 0, height_ = 0;
  int32_t size_ = 0;
  uint32_t* pixels_ = nullptr;
};
