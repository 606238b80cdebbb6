/*
 * Edits a path's control points and derives from them a polyline of samples with running
 * distances, which position lookups and drawing read. An edit changes the points or a setting and
 * then calls Rebuild, save for Clear and for a point added at the end of a straight path, which
 * only extends the polyline. A straight path copies its points; a smooth one is refined piece by
 * piece. A closed path repeats its first sample at the end, so lookups need no special case for
 * the closing segment. Accumulate fills in distances and length last.
 */
#include "runtime/Files/Path/Path_Class.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "runtime/Files/Graphics/DrawShapesInternal.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr int32_t kMaxPrecision = 8;
// A smooth piece is refined while a control leg is longer than 4 pixels (squared: 16).
constexpr float kRefineLegSquared = 16.0f;

// Returned by reference for an index out of range, so it has to outlive the call.
const PathPoint kOutOfRange = {0, 0, 1};

PathPoint Mid(const PathPoint& a, const PathPoint& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2};
}

// Squared to spare the root; compare it only with squared limits.
float LegSquared(const PathPoint& a, const PathPoint& b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  return dx * dx + dy * dy;
}

float LoadF32(const uint8_t* at) {
  float v;
  std::memcpy(&v, at, 4);
  return v;
}

}  // namespace

CPath::~CPath() {
  KV_FREE(points_);
  KV_FREE(computed_);
}

// Changes the storage but not the point count, which the caller has to bring into line.
void CPath::SetPointStorage(int32_t capacity) {
  if (capacity <= 0) {
    KV_FREE(points_);
    points_ = nullptr;
    capacity_ = 0;
    return;
  }
  points_ = static_cast<PathPoint*>(KV_REALLOC(points_, sizeof(PathPoint) * size_t(capacity)));
  capacity_ = capacity;
}

int32_t CPath::AddPoint(float x, float y, float speed) {
  InsertPoint(count_, x, y, speed);
  return count_ - 1;
}

// An index equal to the count adds at the end; anything beyond is ignored.
void CPath::InsertPoint(int32_t index, float x, float y, float speed) {
  if (index < 0 || index > count_) return;
  if (count_ == capacity_) SetPointStorage(count_ + 5);
  // The two ranges overlap, which memcpy does not allow.
  std::memmove(points_ + index + 1, points_ + index, sizeof(PathPoint) * size_t(count_ - index));
  points_[index] = PathPoint{x, y, speed};
  ++count_;
  // The count has already grown, so this means the point was added at the end. A smooth path needs
  // a rebuild even then, because the new point changes the curve before it.
  if (index == count_ - 1 && kind_ != PATH_KIND_SMOOTH) {
    AppendStraight();
    return;
  }
  Rebuild();
}

// A point added at the end of a straight path extends the polyline where it ends (before the
// closing repeat of the first point), as a whole rebuild would, without redoing the rest.
void CPath::AppendStraight() {
  if (closed_ && computedCount_ > 0) --computedCount_;
  // A closed triangle has 4 samples. Without the repeat 3 remain, so distances are computed from
  // sample 3 on, for the new point and the new repeat. For the first point this is 1, as
  // Accumulate sets sample 0 itself.
  const int32_t from = computedCount_ > 0 ? computedCount_ : 1;
  Push(points_[count_ - 1]);
  if (closed_) Push(points_[0]);
  Accumulate(from);
}

void CPath::ChangePoint(int32_t index, float x, float y, float speed) {
  if (index < 0 || index >= count_) return;
  points_[index] = PathPoint{x, y, speed};
  Rebuild();
}

void CPath::DeletePoint(int32_t index) {
  if (index < 0 || index >= count_) return;
  std::memmove(points_ + index, points_ + index + 1, sizeof(PathPoint) * size_t(count_ - index - 1));
  --count_;
  Rebuild();
}

// The kind, closed flag and precision are kept.
void CPath::Clear() {
  KV_FREE(points_);
  KV_FREE(computed_);
  points_ = nullptr;
  computed_ = nullptr;
  capacity_ = computedCapacity_ = 0;
  count_ = computedCount_ = 0;
  length_ = 0;
}

void CPath::Append(const CPath* other) {
  if (other == nullptr || other->count_ == 0) return;
  const int32_t added = other->count_;  // read before growing: `other` may be this path
  SetPointStorage(count_ + added);
  // The source pointer is read after the growth: when a path is appended to itself, the old block
  // may be gone. The copied range ends where the target begins, so they do not overlap.
  std::memcpy(points_ + count_, other->points_, sizeof(PathPoint) * size_t(added));
  count_ += added;
  Rebuild();
}

void CPath::CopyFrom(const CPath& other) {
  // Copying onto itself would change nothing.
  if (&other == this) return;
  kind_ = other.kind_;
  closed_ = other.closed_;
  precision_ = other.precision_;
  SetPointStorage(other.count_);
  if (other.count_ > 0) std::memcpy(points_, other.points_, sizeof(PathPoint) * size_t(other.count_));
  count_ = other.count_;
  Rebuild();
}

void CPath::SetKind(int32_t kind) {
  // Any value other than smooth means straight.
  kind_ = kind == PATH_KIND_SMOOTH ? PATH_KIND_SMOOTH : PATH_KIND_STRAIGHT;
  Rebuild();
}

void CPath::SetClosed(bool closed) {
  closed_ = closed;
  Rebuild();
}

void CPath::SetPrecision(int32_t precision) {
  precision_ = precision < 0 ? 0 : (precision > kMaxPrecision ? kMaxPrecision : precision);
  Rebuild();
}

void CPath::Shift(float dx, float dy) {
  for (int32_t i = 0; i < count_; ++i) {
    points_[i].x += dx;
    points_[i].y += dy;
  }
  Rebuild();
}

// Turns about the centre of the bounding box, anticlockwise on a screen whose y grows downwards:
// by 90 degrees, an offset of (1, 0) becomes (0, -1), which is up.
void CPath::Rotate(float degrees) {
  float cx, cy;
  GetCentre(&cx, &cy);
  const float radians = degrees * kPi / 180.0f;
  const float c = std::cos(radians), s = std::sin(radians);
  for (int32_t i = 0; i < count_; ++i) {
    // Both offsets are read before either coordinate is written, or y would be computed from the
    // turned x.
    const float x = points_[i].x - cx, y = points_[i].y - cy;
    points_[i].x = c * x + s * y + cx;
    points_[i].y = c * y - s * x + cy;
  }
  Rebuild();
}

// Offsets from the centre are multiplied, so the centre stays in place; a negative factor also
// mirrors.
void CPath::Scale(float sx, float sy) {
  float cx, cy;
  GetCentre(&cx, &cy);
  for (int32_t i = 0; i < count_; ++i) {
    points_[i].x = cx + (points_[i].x - cx) * sx;
    points_[i].y = cy + (points_[i].y - cy) * sy;
  }
  Rebuild();
}

void CPath::Mirror() {
  float cx, cy;
  GetCentre(&cx, &cy);
  // With the centre at 50, an x of 30 becomes 70.
  for (int32_t i = 0; i < count_; ++i) points_[i].x = 2 * cx - points_[i].x;
  Rebuild();
}

void CPath::Flip() {
  float cx, cy;
  GetCentre(&cx, &cy);
  for (int32_t i = 0; i < count_; ++i) points_[i].y = 2 * cy - points_[i].y;
  Rebuild();
}

void CPath::Reverse() {
  if (count_ <= 1) return;
  // With an odd count the middle point is swapped with itself, which is harmless.
  for (int32_t i = 0; i <= (count_ - 1) / 2; ++i) std::swap(points_[i], points_[count_ - 1 - i]);
  Rebuild();
}

// The middle of the bounding box, not the mean of the points: x values 0, 0, 0 and 10 give 5, not
// 2.5.
void CPath::GetCentre(float* cx, float* cy) const {
  *cx = *cy = 0;
  if (count_ == 0) return;
  float left = points_[0].x, right = left, top = points_[0].y, bottom = top;
  for (int32_t i = 1; i < count_; ++i) {
    left = std::fmin(left, points_[i].x);
    right = std::fmax(right, points_[i].x);
    top = std::fmin(top, points_[i].y);
    bottom = std::fmax(bottom, points_[i].y);
  }
  *cx = (left + right) / 2;
  *cy = (top + bottom) / 2;
}

PathPoint CPath::GetPosition(float t) const {
  if (computedCount_ == 0) return {0, 0, 100};
  const PathSample& first = computed_[0];
  // Without a length there is no distance to search by.
  if (computedCount_ == 1 || length_ == 0) return {first.x, first.y, first.speed};
  t = t >= 0 ? (t <= 1 ? t : 1) : 0;  // NaN becomes 0
  if (t == 0) return {first.x, first.y, first.speed};
  const PathSample& last = computed_[computedCount_ - 1];
  // Returns the end exactly, free of rounding; on a closed path it is the first sample again.
  if (t == 1) return {last.x, last.y, last.speed};
  const float d = length_ * t;
  // The segment start j: the number of points 1 .. count-2 whose distance is at most d (the
  // distances ascend), which is where a scan from the first point stops.
  int32_t low = 1, high = computedCount_ - 1;
  while (low < high) {
    const int32_t middle = (low + high) / 2;
    if (computed_[middle].distance <= d) low = middle + 1;
    else high = middle;
  }
  const PathSample& p = computed_[low - 1];
  const PathSample& q = computed_[low];
  // Repeated points have no distance between them, which would make the division below one by
  // zero.
  if (q.distance == p.distance) return {p.x, p.y, p.speed};
  const float f = (d - p.distance) / (q.distance - p.distance);
  return {p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f, p.speed + (q.speed - p.speed) * f};
}

const PathPoint& CPath::GetPoint(int32_t i) const { return i >= 0 && i < count_ ? points_[i] : kOutOfRange; }

// Unless absolute, the path is shifted so that its start falls on (x, y).
void CPath::Draw(float x, float y, bool absolute) const {
  if (!absolute) {
    const PathPoint start = GetPosition(0);
    x -= start.x;
    y -= start.y;
  }
  // About one vertex for every 4 units of length: 100 gives 25, while 2 gives 0.5, which rounds to
  // 0 and draws nothing.
  int32_t m = int32_t(std::nearbyint(length_ * 0.25f));  // the current rounding: ties to even
  if (m <= 0) return;
  if (closed_) ++m;
  if (m > kVertexBuilderMaxVertices) m = kVertexBuilderMaxVertices;
  FixedColourVertex* v = Shape_Reserve16(kPrimLineStrip, m);
  if (v == nullptr) return;
  const uint32_t colour = Draw_GetColour();
  const float step = 1.0f / float(m);
  float t = 0;
  for (int32_t i = 0; i < m; ++i, t += step) {
    const PathPoint at = GetPosition(t);
    Shape_Set(v + i, at.x + x, at.y + y, g_TextureQuadDepth, colour);
  }
}

// The fields read are 4 bytes each: kind at 4, closed at 8, precision at 12, count at 16. Points
// of 12 bytes follow from 20, so point 2 begins at 44.
void CPath::LoadFromData(const uint8_t* record) {
  kind_ = int32_t(Wad_LoadU32(record + 4));
  closed_ = Wad_LoadU32(record + 8) != 0;
  precision_ = int32_t(Wad_LoadU32(record + 12));
  const int32_t count = int32_t(Wad_LoadU32(record + 16));
  SetPointStorage(count);
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* p = record + 20 + size_t(i) * 12;
    points_[i] = PathPoint{LoadF32(p), LoadF32(p + 4), LoadF32(p + 8)};
  }
  count_ = count;
  Rebuild();
}

void CPath::Push(const PathPoint& p) {
  if (computedCount_ == computedCapacity_) {
    computedCapacity_ = computedCount_ + 10;
    computed_ = static_cast<PathSample*>(KV_REALLOC(computed_, sizeof(PathSample) * size_t(computedCapacity_)));
  }
  // The distance stays 0 until Accumulate fills it in.
  computed_[computedCount_++] = PathSample{p.x, p.y, p.speed, 0};
}

// Splits the quadratic curve from a to c with control point b at its middle. For (0, 0), (8, 0),
// (8, 8) that is (6, 2), and the halves get the control points (4, 0) and (8, 4). The left half is
// pushed before the middle and the right half after it, which keeps the samples in path order. The
// ends a and c are not pushed.
void CPath::SmoothPiece(int32_t depth, PathPoint a, PathPoint b, PathPoint c) {
  if (depth <= 0) return;
  const PathPoint m = {(a.x + 2 * b.x + c.x) / 4, (a.y + 2 * b.y + c.y) / 4, (a.speed + 2 * b.speed + c.speed) / 4};
  if (LegSquared(a, b) > kRefineLegSquared) SmoothPiece(depth - 1, a, Mid(a, b), m);
  Push(m);
  if (LegSquared(c, b) > kRefineLegSquared) SmoothPiece(depth - 1, m, Mid(b, c), c);
}

void CPath::BuildSmooth() {
  const int32_t n = count_;
  if (n == 0) return;
  if (!closed_) Push(points_[0]);
  // A closed path of precision 0 would push no piece point, leaving no first point to repeat;
  // it is smoothed as precision 1. A data file's precision is stored as read but never refines
  // deeper than 8 (one piece then makes at most 255 points).
  int32_t depth = precision_ > kMaxPrecision ? kMaxPrecision : precision_;
  if (closed_ && depth <= 0) depth = 1;
  // A closed path has a piece around each point, an open one only around its inner points: 5
  // points give 5 or 3 pieces. With fewer than 3 points an open path has none and runs straight.
  const int32_t pieces = closed_ ? n : n - 2;
  for (int32_t i = 0; i < pieces; ++i) {
    const PathPoint& p0 = points_[i % n];
    const PathPoint& p1 = points_[(i + 1) % n];
    const PathPoint& p2 = points_[(i + 2) % n];
    // Pieces run from midpoint to midpoint, so neighbours share an end and its direction, and the
    // curve has no corner where they meet.
    SmoothPiece(depth, Mid(p0, p1), p1, Mid(p1, p2));
  }
  // Repeats the first sample, not the first control point, because the closed curve does not start
  // there. The values are copied into a new point before Push may move the samples.
  if (closed_) Push(PathPoint{computed_[0].x, computed_[0].y, computed_[0].speed});
  else Push(points_[n - 1]);
}

void CPath::Rebuild() {
  // Only the count is reset; the block is reused for the new samples.
  computedCount_ = 0;
  if (kind_ == PATH_KIND_SMOOTH) {
    BuildSmooth();
  } else {
    for (int32_t i = 0; i < count_; ++i) Push(points_[i]);
    if (closed_ && count_ > 0) Push(points_[0]);
  }
  Accumulate(1);
}

// Samples before `from` must already hold their distances, and `from` must be at least 1, as each
// distance builds on the one before.
void CPath::Accumulate(int32_t from) {
  length_ = 0;
  if (computedCount_ == 0) return;
  computed_[0].distance = 0;
  for (int32_t i = from; i < computedCount_; ++i) {
    const float dx = computed_[i].x - computed_[i - 1].x, dy = computed_[i].y - computed_[i - 1].y;
    computed_[i].distance = computed_[i - 1].distance + std::sqrt(dx * dx + dy * dy);
  }
  // The closing segment is included, since a closed path ends with its repeated first sample.
  length_ = computed_[computedCount_ - 1].distance;
}
