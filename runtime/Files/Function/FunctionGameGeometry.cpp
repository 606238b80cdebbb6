// Point and rectangle tests against rectangles, circles and triangles, without instances. All
// arguments are read as floats and all arithmetic is single precision; answers are reals.
#include <algorithm>
#include <cmath>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionGame.h"

namespace {

struct Point {
  float x;
  float y;
};

// Barycentric test: the edges a-b and a-c count as inside, the edge b-c does not. A degenerate
// triangle holds no point (the inverse determinant is not finite, so u and v are not numbers).
bool Point_InTriangle(Point p, Point a, Point b, Point c) {
  const float ex = b.x - a.x, ey = b.y - a.y;
  const float fx = c.x - a.x, fy = c.y - a.y;
  const float px = p.x - a.x, py = p.y - a.y;
  const float ee = ex * ex + ey * ey, ef = ex * fx + ey * fy, ff = fx * fx + fy * fy;
  const float pe = px * ex + py * ey, pf = px * fx + py * fy;
  const float k = 1.0f / (ee * ff - ef * ef);
  const float u = (ee * pf - pe * ef) * k;
  const float v = (pe * ff - pf * ef) * k;
  return u >= 0 && v >= 0 && u + v < 1;
}

struct Projection {
  float low;
  float high;
};

Projection Polygon_ProjectOnAxis(const Point* points, int count, float ax, float ay) {
  Projection projection{points[0].x * ax + points[0].y * ay, points[0].x * ax + points[0].y * ay};
  for (int i = 1; i < count; ++i) {
    const float p = points[i].x * ax + points[i].y * ay;
    projection.low = std::min(projection.low, p);
    projection.high = std::max(projection.high, p);
  }
  return projection;
}

float Distance(float x1, float y1, float x2, float y2) {
  const float dx = x1 - x2, dy = y1 - y2;
  return std::sqrt(dx * dx + dy * dy);
}

void SetReal(RValue* result, double value) { RValue_AssignReal(result, value); }

}  // namespace

namespace game_builtins {

KV_BUILTIN(F_PointInRectangle) {
  const float px = KVGF(args, 0), py = KVGF(args, 1);
  const float x1 = KVGF(args, 2), y1 = KVGF(args, 3), x2 = KVGF(args, 4), y2 = KVGF(args, 5);
  SetReal(result, px >= x1 && px <= x2 && py >= y1 && py <= y2 ? 1.0 : 0.0);
}

KV_BUILTIN(F_PointInCircle) {
  const float px = KVGF(args, 0), py = KVGF(args, 1);
  const float cx = KVGF(args, 2), cy = KVGF(args, 3), r = KVGF(args, 4);
  SetReal(result, Distance(px, py, cx, cy) <= r ? 1.0 : 0.0);
}

KV_BUILTIN(F_PointInTriangle) {
  const Point p{KVGF(args, 0), KVGF(args, 1)};
  const Point a{KVGF(args, 2), KVGF(args, 3)}, b{KVGF(args, 4), KVGF(args, 5)}, c{KVGF(args, 6), KVGF(args, 7)};
  SetReal(result, Point_InTriangle(p, a, b, c) ? 1.0 : 0.0);
}

KV_BUILTIN(F_RectangleInRectangle) {
  float sx1 = KVGF(args, 0), sy1 = KVGF(args, 1), sx2 = KVGF(args, 2), sy2 = KVGF(args, 3);
  float dx1 = KVGF(args, 4), dy1 = KVGF(args, 5), dx2 = KVGF(args, 6), dy2 = KVGF(args, 7);
  if (sx1 > sx2) std::swap(sx1, sx2);
  if (sy1 > sy2) std::swap(sy1, sy2);
  if (dx1 > dx2) std::swap(dx1, dx2);
  if (dy1 > dy2) std::swap(dy1, dy2);
  if (sx1 >= dx1 && sx2 <= dx2 && sy1 >= dy1 && sy2 <= dy2) {
    SetReal(result, 1.0);
    return;
  }
  // Closed rectangles share a point exactly when both their x and y ranges meet (a corner of one
  // lies in the other, or an edge of one crosses an edge of the other).
  const bool meet = sx1 <= dx2 && dx1 <= sx2 && sy1 <= dy2 && dy1 <= sy2;
  SetReal(result, meet ? 2.0 : 0.0);
}

KV_BUILTIN(F_RectangleInCircle) {
  const float x1 = KVGF(args, 0), y1 = KVGF(args, 1), x2 = KVGF(args, 2), y2 = KVGF(args, 3);
  const float cx = KVGF(args, 4), cy = KVGF(args, 5), r = KVGF(args, 6);
  const float nearestX = std::min(x2, std::max(x1, cx)), nearestY = std::min(y2, std::max(y1, cy));
  if (Distance(nearestX, nearestY, cx, cy) > r) {
    SetReal(result, 0.0);
    return;
  }
  const bool inside = Distance(x1, y1, cx, cy) <= r && Distance(x2, y1, cx, cy) <= r &&
                      Distance(x2, y2, cx, cy) <= r && Distance(x1, y2, cx, cy) <= r;
  SetReal(result, inside ? 1.0 : 2.0);
}

KV_BUILTIN(F_RectangleInTriangle) {
  const float x1 = KVGF(args, 0), y1 = KVGF(args, 1), x2 = KVGF(args, 2), y2 = KVGF(args, 3);
  const Point triangle[3] = {{KVGF(args, 4), KVGF(args, 5)}, {KVGF(args, 6), KVGF(args, 7)}, {KVGF(args, 8), KVGF(args, 9)}};
  const Point corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  int inside = 0;
  for (const Point& corner : corners) inside += Point_InTriangle(corner, triangle[0], triangle[1], triangle[2]) ? 1 : 0;
  if (inside == 4) return SetReal(result, 1.0);
  if (inside > 0) return SetReal(result, 2.0);
  // No corner inside: separating axes x, y and the three edge normals.
  float axes[5][2] = {{1, 0}, {0, 1}};
  for (int i = 0; i < 3; ++i) {
    const Point& from = triangle[i];
    const Point& to = triangle[(i + 1) % 3];
    axes[2 + i][0] = -(to.y - from.y);
    axes[2 + i][1] = to.x - from.x;
  }
  for (const auto& axis : axes) {
    const Projection t = Polygon_ProjectOnAxis(triangle, 3, axis[0], axis[1]);
    const Projection r = Polygon_ProjectOnAxis(corners, 4, axis[0], axis[1]);
    if (t.low >= r.high || r.low >= t.high) return SetReal(result, 0.0);
  }
  SetReal(result, 2.0);
}

}  // namespace game_builtins
