// A target's area as small square tiles, some marked: where a look at a changed frame draws and
// shows again, finer than a few rectangles. The rims of lights that breathe over the view are thin
// arcs far apart: the tiles they change, each row's runs of them, are a small part of all that the
// rectangles around them hold.
#pragma once
#include <cstdint>
#include <vector>

#include "host/gpu/GpuInternal.h"

namespace host::gpu {

class FrameTiles {
 public:
  static constexpr int32_t kFinest = 8;  // texels a side
  // No tile marked, over `width` x `height` texels, tiles of `size` texels a side.
  void Reset(uint32_t width, uint32_t height, int32_t size = kFinest);
  bool Empty() const { return marked_ == 0; }
  // Marks the tiles `r` meets.
  void Mark(const Rect& r);
  // Whether the tile that holds texel (x, y), which lies within the area, is marked.
  bool Marked(int32_t x, int32_t y) const { return tiles_[size_t(y / size_) * size_t(columns_) + size_t(x / size_)] != 0; }
  // The marked tiles as disjoint rectangles: each row's runs, a run joined with the one above it
  // when of the same columns.
  void Into(std::vector<Rect>* out) const;

 private:
  int32_t size_ = kFinest, width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  std::vector<uint8_t> tiles_;
  uint32_t marked_ = 0;
};

}  // namespace host::gpu
