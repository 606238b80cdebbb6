/*
 * Holds paths as points with a running distance at each, so that the place at a fraction of the
 * length can be found by binary search. Changing the points or the closed flag goes through
 * ComputeLength, which GetPosition relies on for its distances. A table indexed by path number
 * owns the paths; Path_Define puts copies into it and Path_ClearAll deletes them.
 */
#include "runtime/Files/Path/Path.h"

#include <cmath>
#include <cstring>

#include "runtime/Platform/MemoryManager.h"

namespace {

CPath** g_Paths = nullptr;  // null entries are empty slots
int32_t g_PathCount = 0;

// Handed out by reference, so it has to outlive the call.
const PathPoint kZeroPoint = {0, 0, 0};

template <typename T>
T* CopyArray(const T* source, int32_t count) {
  if (source == nullptr || count <= 0) return nullptr;
  auto* copy = static_cast<T*>(KV_ALLOC(sizeof(T) * static_cast<size_t>(count)));
  std::memcpy(copy, source, sizeof(T) * static_cast<size_t>(count));
  return copy;
}

float Distance(const PathPoint& a, const PathPoint& b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

PathPoint Lerp(const PathPoint& a, const PathPoint& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.speed + (b.speed - a.speed) * t};
}

}  // namespace

// The member defaults are in place before the assignment, so SetPoints finds null pointers to free
// rather than stray ones.
CPath::CPath(const CPath& other) { *this = other; }

CPath& CPath::operator=(const CPath& other) {
  if (this == &other) return *this;
  closed_ = other.closed_;
  smooth_ = other.smooth_;
  // Comes after the closed flag is copied, because the length computed here depends on it.
  SetPoints(other.points_, other.count_);
  return *this;
}

CPath::~CPath() {
  KV_FREE(points_);
  KV_FREE(distances_);
}

void CPath::SetPoints(const PathPoint* points, int32_t count) {
  // Copied before the old block is freed, so the source may be this path's own points.
  PathPoint* copy = CopyArray(points, count);
  KV_FREE(points_);
  points_ = copy;
  count_ = copy != nullptr ? count : 0;
  ComputeLength();
}

void CPath::SetClosed(bool closed) {
  closed_ = closed;
  ComputeLength();
}

void CPath::ComputeLength() {
  KV_FREE(distances_);
  distances_ = nullptr;
  length_ = 0;
  if (count_ == 0) return;
  distances_ = static_cast<float*>(KV_ALLOC(sizeof(float) * static_cast<size_t>(count_)));
  distances_[0] = 0;
  for (int32_t i = 1; i < count_; ++i) distances_[i] = distances_[i - 1] + Distance(points_[i - 1], points_[i]);
  length_ = distances_[count_ - 1];
  // The closing segment is counted in the length only: a closed square of side 10 has distances 0,
  // 10, 20, 30 and length 40.
  if (closed_ && count_ > 1) length_ += Distance(points_[count_ - 1], points_[0]);
}

PathPoint CPath::GetPosition(float fraction) const {
  if (count_ == 0) return {0, 0, 100};
  if (count_ == 1 || !(length_ > 0)) return points_[0];
  const float clamped = fraction >= 0 ? (fraction <= 1 ? fraction : 1) : 0;  // NaN becomes 0
  const float along = clamped * length_;
  // The segment that holds `along`: the last point at or before it (binary search).
  int32_t low = 0, high = count_ - 1;
  while (low < high) {
    // Rounds up so that setting low to middle always moves on; rounding down with 3 and 4 would
    // stay at 3 forever.
    const int32_t middle = (low + high + 1) / 2;
    if (distances_[middle] <= along) low = middle;
    else high = middle - 1;
  }
  const bool lastSegment = low == count_ - 1;
  if (lastSegment && !closed_) return points_[count_ - 1];
  const PathPoint& from = points_[low];
  const PathPoint& to = lastSegment ? points_[0] : points_[low + 1];
  // On that square, fraction 0.875 lies at 35: the segment starts at 30, is 40 - 30 = 10 long, and
  // the result is halfway back to the first point.
  const float segment = (lastSegment ? length_ : distances_[low + 1]) - distances_[low];
  return segment > 0 ? Lerp(from, to, (along - distances_[low]) / segment) : from;
}

const PathPoint& CPath::GetPoint(int32_t i) const {
  return i >= 0 && i < count_ ? points_[i] : kZeroPoint;
}

CPath* Path_Get(int32_t index) { return index >= 0 && index < g_PathCount ? g_Paths[index] : nullptr; }

bool Path_Exists(int32_t index) { return Path_Get(index) != nullptr; }

int32_t Path_Count() { return g_PathCount; }

void Path_Define(int32_t index, const CPath& path) {
  if (index < 0) return;
  if (index >= g_PathCount) {
    g_Paths = static_cast<CPath**>(KV_REALLOC(g_Paths, sizeof(CPath*) * static_cast<size_t>(index + 1)));
    // Indices skipped by the growth become empty slots.
    for (int32_t i = g_PathCount; i <= index; ++i) g_Paths[i] = nullptr;
    g_PathCount = index + 1;
  }
  // An existing path is overwritten in place, so pointers from Path_Get remain valid and see the
  // new points.
  if (g_Paths[index] == nullptr) g_Paths[index] = new CPath();
  *g_Paths[index] = path;
}

void Path_ClearAll() {
  for (int32_t i = 0; i < g_PathCount; ++i) delete g_Paths[i];
  KV_FREE(g_Paths);
  g_Paths = nullptr;
  g_PathCount = 0;
}
