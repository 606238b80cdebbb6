// The tiles a look at a changed frame draws again (GpuFrameTiles.h).
#include "host/gpu/GpuFrameTiles.h"

#include <algorithm>

namespace host::gpu {

// Holds one byte per tile, row by row: Reset lays out the grid and drops earlier marks, Mark sets
// bytes, and Into turns them back into rectangles cut to the area. Counts round up, so width 20
// with size 8 gives 3 columns, the last 4 texels wide.
void FrameTiles::Reset(uint32_t width, uint32_t height, int32_t size) {
  size_ = size;
  width_ = int32_t(width);
  height_ = int32_t(height);
  columns_ = (width_ + size_ - 1) / size_;
  rows_ = (height_ + size_ - 1) / size_;
  tiles_.assign(size_t(columns_) * size_t(rows_), 0);
  marked_ = 0;
}

void FrameTiles::Mark(const Rect& r) {
  const int32_t x0 = std::max(r.left, 0), y0 = std::max(r.top, 0);
  const int32_t x1 = std::min(r.right, width_), y1 = std::min(r.bottom, height_);
  // An empty rectangle must stop here: with size 8, x0 = x1 = 12 would still mark column 1, as 12
  // / 8 and 11 / 8 are both 1.
  if (x1 <= x0 || y1 <= y0) return;
  for (int32_t ty = y0 / size_; ty <= (y1 - 1) / size_; ++ty) {
    for (int32_t tx = x0 / size_; tx <= (x1 - 1) / size_; ++tx) {
      uint8_t& t = tiles_[size_t(ty) * size_t(columns_) + size_t(tx)];
      // Counts a tile only on its first marking, so overlapping rectangles don't inflate the
      // total.
      marked_ += t == 0;
      t = 1;
    }
  }
}

void FrameTiles::Into(std::vector<Rect>* out) const {
  // The runs of the row above, still open: joined with an equal one of this row.
  std::vector<Rect> open, next;
  for (int32_t ty = 0; ty < rows_; ++ty) {
    next.clear();
    const uint8_t* row = &tiles_[size_t(ty) * size_t(columns_)];
    for (int32_t tx = 0; tx < columns_;) {
      if (!row[tx]) {
        ++tx;
        continue;
      }
      int32_t end = tx;
      while (end < columns_ && row[end]) ++end;
      Rect run{tx * size_, ty * size_, std::min(end * size_, width_), std::min((ty + 1) * size_, height_)};
      const auto above = std::find_if(open.begin(), open.end(),
                                      [&](const Rect& r) { return r.left == run.left && r.right == run.right; });
      if (above != open.end()) {
        run.top = above->top;
        // The grown run replaces this one; left in `open`, it would be output as well and overlap.
        open.erase(above);
      }
      next.push_back(run);
      tx = end;
    }
    // Runs still here found no equal in this row, so they can't grow further.
    out->insert(out->end(), open.begin(), open.end());
    open.swap(next);
  }
  // The last row's runs have no later row to close them.
  out->insert(out->end(), open.begin(), open.end());
}

}  // namespace host::gpu
