// Separating-axis tests of oriented boxes. An axis is the normal of an edge; two shapes are apart
// when their projections on some axis do not overlap, touching counting as apart.
#include "runtime/Files/Object/OrientedBox.h"

#include <algorithm>
#include <cmath>

namespace {

struct Interval {
  float low;
  float high;
};

// Overlap of open intervals: touching ends are apart.
inline bool Overlaps(const Interval& a, const Interval& b) { return a.high > b.low && b.high > a.low; }

// The unit normal of the edge from corner i to corner i + 1 of points (x, y).
inline void EdgeNormal(const float* x, const float* y, int i, int count, float* nx, float* ny) {
  const int j = (i + 1) % count;
  float dx = x[j] - x[i], dy = y[j] - y[i];
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length > 0) {
    dx /= length;
    dy /= length;
  }
  *nx = -dy;
  *ny = dx;
}

inline Interval Project(const float* x, const float* y, int count, float nx, float ny) {
  Interval interval{x[0] * nx + y[0] * ny, x[0] * nx + y[0] * ny};
  for (int i = 1; i < count; ++i) {
    const float p = x[i] * nx + y[i] * ny;
    interval.low = std::min(interval.low, p);
    interval.high = std::max(interval.high, p);
  }
  return interval;
}

// True when no axis among the first two edge normals of `a` separates the two point sets.
bool NoSeparationOnAxesOf(const float* ax, const float* ay, int aCount, const float* bx, const float* by,
                          int bCount, int axes) {
  for (int i = 0; i < axes; ++i) {
    float nx, ny;
    EdgeNormal(ax, ay, i, aCount, &nx, &ny);
    if (!Overlaps(Project(ax, ay, aCount, nx, ny), Project(bx, by, bCount, nx, ny))) return false;
  }
  return true;
}

}  // namespace

OrientedBox OrientedBox::FromRectangle(float left, float top, float right, float bottom) {
  return OrientedBox{{left, right, right, left}, {top, top, bottom, bottom}};
}

bool OrientedBox::IntersectsBox(const OrientedBox& other) const {
  return NoSeparationOnAxesOf(x, y, 4, other.x, other.y, 4, 2) &&
         NoSeparationOnAxesOf(other.x, other.y, 4, x, y, 4, 2);
}

bool OrientedBox::IntersectsEllipse(float cx, float cy, float rx, float ry) const {
  // Squash x so that the ellipse becomes a circle of radius |ry|.
  const float squash = rx != 0 ? std::fabs(ry / rx) : 0.0f;
  const float radius = std::fabs(ry);
  float sx[4];
  for (int i = 0; i < 4; ++i) sx[i] = x[i] * squash;
  const float scx = cx * squash;
  for (int i = 0; i < 2; ++i) {
    float nx, ny;
    EdgeNormal(sx, y, i, 4, &nx, &ny);
    const float p = scx * nx + cy * ny;
    if (!Overlaps(Project(sx, y, 4, nx, ny), Interval{p - radius, p + radius})) return false;
  }
  return true;
}

bool OrientedBox::IntersectsSegment(float x1, float y1, float x2, float y2) const {
  const float sx[2] = {x1, x2};
  const float sy[2] = {y1, y2};
  if (!NoSeparationOnAxesOf(x, y, 4, sx, sy, 2, 2)) return false;
  return NoSeparationOnAxesOf(sx, sy, 2, x, y, 4, 1);
}

bool OrientedBox::ContainsPoint(float px, float py) const {
  for (int i = 0; i < 2; ++i) {
    float nx, ny;
    EdgeNormal(x, y, i, 4, &nx, &ny);
    const Interval box = Project(x, y, 4, nx, ny);
    const float p = px * nx + py * ny;
    if (!(p > box.low && p < box.high)) return false;
  }
  return true;
}
