// The engine's compact page image ("fioq") and its bzip2-compressed form ("2zoq"): reading the
// size from the header and decoding the op stream into RGBA pixels.
#pragma once
#include <cstdint>

// The width and height fields of the (outer) header; false when the blob is shorter than a
// header or carries neither magic.
bool CompactImage_GetSize(const uint8_t* blob, uint32_t size, int* width, int* height);
// Decodes a "fioq" or "2zoq" blob into a memory-manager block of width x height RGBA pixels
// owned by the caller; null (width and height -1) for anything damaged or truncated.
uint8_t* CompactImage_Decode(const uint8_t* blob, uint32_t size, int* width, int* height);

// A compact image decoded a band of rows at a time into the caller's block: a page is uploaded
// band by band, with no decoded copy of the whole page beside its texture. The blob must outlive
// it.
class CompactImageRows {
 public:
  CompactImageRows(const uint8_t* blob, uint32_t size);
  ~CompactImageRows();
  CompactImageRows(const CompactImageRows&) = delete;
  CompactImageRows& operator=(const CompactImageRows&) = delete;
  // The decoded size; -1 for a damaged blob (and after a damaged band).
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The next `rows` rows, Width() x rows RGBA pixels; false when the stream is damaged or
  // fewer rows are left.
  bool Next(uint8_t* out, int rows);

 private:
  bool Damaged();
  uint8_t* inflated_ = nullptr;  // the op stream of a "2zoq" blob
  const uint8_t* in_ = nullptr;
  const uint8_t* end_ = nullptr;
  uint64_t left_ = 0;     // pixels not yet decoded
  uint64_t pending_ = 0;  // pixels of the last op not yet written
  uint8_t p_[4] = {0, 0, 0, 255};
  uint8_t index_[64][4] = {};
  int width_ = -1, height_ = -1;
};
