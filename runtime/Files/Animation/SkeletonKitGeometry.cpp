// Bounding-box polygons of a posed skeleton with their axis-aligned box, point and segment tests,
// and clipping of triangles against a clipping attachment (split into convex parts first).
#include <algorithm>
#include <cfloat>

#include "runtime/Files/Animation/SkeletonKit.h"

// The object can be kept and updated for each pose. polygons[i] and boundingBoxes[i] always
// describe the same attachment, which is how the point and segment tests turn a hit polygon into
// the attachment they return.
spSkeletonBounds* spSkeletonBounds_create() { return new spSkeletonBounds(); }
void spSkeletonBounds_dispose(spSkeletonBounds* bounds) { delete bounds; }

void spSkeletonBounds_update(spSkeletonBounds* bounds, const spSkeleton* skeleton, int updateAabb) {
  bounds->boundingBoxes.clear();
  size_t n = 0;
  for (const spSlot& slot : skeleton->slots) {
    const spAttachment* a = slot.attachment;
    if (a == nullptr || a->type != SP_ATTACHMENT_BOUNDING_BOX) continue;
    // Polygons from the last update are reused, so their vertex storage need not be allocated
    // anew. Those left over are cut off after the loop.
    if (bounds->polygons.size() <= n) bounds->polygons.emplace_back();
    std::vector<float>& v = bounds->polygons[n++].vertices;
    v.resize(size_t(a->worldVerticesLength));
    spVertexAttachment_computeWorldVertices(a, skeleton, &slot, v.data());
    bounds->boundingBoxes.push_back(a);
  }
  bounds->polygons.resize(n);
  // Without the flag the box keeps the values of an earlier update and may not fit the new
  // polygons.
  if (!updateAabb) return;
  float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
  for (const spPolygon& p : bounds->polygons) {
    for (size_t i = 0; i + 1 < p.vertices.size(); i += 2) {
      minX = std::min(minX, p.vertices[i]), maxX = std::max(maxX, p.vertices[i]);
      minY = std::min(minY, p.vertices[i + 1]), maxY = std::max(maxY, p.vertices[i + 1]);
    }
  }
  // With no polygons the box collapses to the origin instead of keeping the inverted start limits.
  if (n == 0) minX = minY = maxX = maxY = 0;
  bounds->minX = minX, bounds->minY = minY, bounds->maxX = maxX, bounds->maxY = maxY;
}

// Counts the edges crossed to the left of the point, where an odd number means inside. The count
// is in floats, two per point. In a square from 0 to 10 the point (5, 5) has only the edge at x =
// 0 to its left, so it is inside.
bool spPolygon_containsPoint(const float* v, int count, float x, float y) {
  bool inside = false;
  for (int i = 0, prev = count - 2; i + 1 < count; prev = i, i += 2) {
    const float yi = v[i + 1], yp = v[prev + 1];
    // One end is tested with < and the other with >=, so a ray through a corner shared by two
    // edges does not count it twice. Horizontal edges never pass, which also keeps yp - yi from
    // being 0.
    if ((yi < y && yp >= y) || (yp < y && yi >= y)) {
      const float xi = v[i];
      if (xi + (y - yi) / (yp - yi) * (v[prev] - xi) < x) inside = !inside;
    }
  }
  return inside;
}

bool spPolygon_intersectsSegment(const float* v, int count, float x1, float y1, float x2, float y2) {
  const float width12 = x1 - x2, height12 = y1 - y2, det1 = x1 * y2 - y1 * x2;
  // Starting from the last point makes the first edge the one that closes the polygon.
  float x3 = v[count - 2], y3 = v[count - 1];
  for (int i = 0; i + 1 < count; i += 2) {
    const float x4 = v[i], y4 = v[i + 1];
    const float det2 = x3 * y4 - y3 * x4, width34 = x3 - x4, height34 = y3 - y4;
    const float det3 = width12 * height34 - height12 * width34;
    // A zero determinant means the two lines are parallel, so there is no single crossing point
    // and the edge is skipped.
    if (det3 != 0) {
      const float x = (det1 * width34 - width12 * det2) / det3;
      const float y = (det1 * height34 - height12 * det2) / det3;
      const bool onA = ((x >= x3 && x <= x4) || (x >= x4 && x <= x3)) && ((y >= y3 && y <= y4) || (y >= y4 && y <= y3));
      const bool onB = ((x >= x1 && x <= x2) || (x >= x2 && x <= x1)) && ((y >= y1 && y <= y2) || (y >= y2 && y <= y1));
      // Only crossings with an edge count, so a segment wholly inside the polygon gives false.
      if (onA && onB) return true;
    }
    x3 = x4, y3 = y4;
  }
  return false;
}

const spAttachment* spSkeletonBounds_containsPoint(const spSkeletonBounds* bounds, float x, float y) {
  for (size_t i = 0; i < bounds->polygons.size(); ++i) {
    const std::vector<float>& v = bounds->polygons[i].vertices;
    // Polygons are tested in slot order and the first hit wins. The axis-aligned box is not
    // consulted, so the test works without it being updated.
    if (spPolygon_containsPoint(v.data(), int(v.size()), x, y)) return bounds->boundingBoxes[i];
  }
  return nullptr;
}

const spAttachment* spSkeletonBounds_intersectsSegment(const spSkeletonBounds* bounds, float x1, float y1, float x2,
                                                       float y2) {
  for (size_t i = 0; i < bounds->polygons.size(); ++i) {
    const std::vector<float>& v = bounds->polygons[i].vertices;
    if (spPolygon_intersectsSegment(v.data(), int(v.size()), x1, y1, x2, y2)) return bounds->boundingBoxes[i];
  }
  return nullptr;
}

// --- Clipping -----------------------------------------------------------------------------------

namespace {

// Positive when c lies to the left of the line from a to b, negative to the right and 0 on it. For
// a (0, 0), b (1, 0) and c (0, 1) it gives 1. Ear clipping and ClipPolygon both rest on this sign.
float Cross(float ax, float ay, float bx, float by, float cx, float cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

float SignedArea(const std::vector<float>& p) {
  float area = 0;
  for (size_t i = 0, n = p.size(); i < n; i += 2) {
    const size_t j = (i + 2) % n;
    area += p[i] * p[j + 1] - p[j] * p[i + 1];
  }
  return area / 2;
}

bool IsConvex(const std::vector<float>& p) {
  const size_t n = p.size();
  for (size_t i = 0; i < n; i += 2) {
    const size_t j = (i + 2) % n, k = (i + 4) % n;
    // Assumes counter-clockwise points, where a right turn marks a dent. Points in a straight line
    // give 0 and are allowed.
    if (Cross(p[i], p[i + 1], p[j], p[j + 1], p[k], p[k + 1]) < 0) return false;
  }
  return true;
}

// Counter-clockwise (positive area) convex parts of a simple polygon: itself when convex, else its
// ear-clipped triangles.
std::vector<std::vector<float>> ConvexParts(std::vector<float> p) {
  if (SignedArea(p) < 0) {
    // Reverses the winding by swapping whole points, x with x and y with y. The convexity test and
    // the "inside is left" rule of ClipPolygon both need positive area.
    for (size_t i = 0, j = p.size() - 2; i < j; i += 2, j -= 2) std::swap(p[i], p[j]), std::swap(p[i + 1], p[j + 1]);
  }
  if (p.size() < 6) return {};
  if (IsConvex(p)) return {p};
  std::vector<std::vector<float>> parts;
  std::vector<size_t> idx;
  for (size_t i = 0; i < p.size() / 2; ++i) idx.push_back(i);
  auto X = [&](size_t i) { return p[idx[i] * 2]; };
  auto Y = [&](size_t i) { return p[idx[i] * 2 + 1]; };
  size_t guard = 0;
  // Each pass cuts one corner off, so a dented polygon of 5 points gives two ears and a last
  // triangle, three parts in all.
  while (idx.size() > 3 && guard++ < 100000) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      const size_t a = (i + idx.size() - 1) % idx.size(), b = i, c = (i + 1) % idx.size();
      // A corner that bends inwards or lies on a straight line cannot be an ear.
      if (Cross(X(a), Y(a), X(b), Y(b), X(c), Y(c)) <= 0) continue;
      bool ear = true;
      for (size_t k = 0; k < idx.size() && ear; ++k) {
        if (k == a || k == b || k == c) continue;
        // Any other remaining point inside the triangle or on its border rules the ear out, as
        // cutting it could cover area outside the polygon.
        ear = !(Cross(X(a), Y(a), X(b), Y(b), X(k), Y(k)) >= 0 && Cross(X(b), Y(b), X(c), Y(c), X(k), Y(k)) >= 0 &&
                Cross(X(c), Y(c), X(a), Y(a), X(k), Y(k)) >= 0);
      }
      if (!ear) continue;
      parts.push_back({X(a), Y(a), X(b), Y(b), X(c), Y(c)});
      idx.erase(idx.begin() + long(b));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple: what is left is dropped
  }
  if (idx.size() == 3) parts.push_back({X(0), Y(0), X(1), Y(1), X(2), Y(2)});
  return parts;
}

// Sutherland-Hodgman of a polygon (x, y, u, v per point) against a counter-clockwise convex part.
std::vector<float> ClipPolygon(std::vector<float> in, const std::vector<float>& clip) {
  const size_t n = clip.size();
  // Each edge of the part cuts the result of the edge before. An empty result ends the loop early,
  // since nothing can come back.
  for (size_t e = 0; e < n && !in.empty(); e += 2) {
    const float ax = clip[e], ay = clip[e + 1], bx = clip[(e + 2) % n], by = clip[(e + 3) % n];
    std::vector<float> out;
    for (size_t i = 0, m = in.size(); i < m; i += 4) {
      const float* p = &in[i];
      const float* q = &in[(i + 4) % m];
      const float dp = Cross(ax, ay, bx, by, p[0], p[1]), dq = Cross(ax, ay, bx, by, q[0], q[1]);
      if (dp >= 0) out.insert(out.end(), p, p + 4);
      // The edge from p to q crosses the line when the two lie on different sides. With dp = 3 and
      // dq = -1, t is 0.75, and the new point takes its position and its uv from three quarters of
      // the way to q.
      if ((dp >= 0) != (dq >= 0)) {
        const float t = dp / (dp - dq);
        for (int k = 0; k < 4; ++k) out.push_back(p[k] + (q[k] - p[k]) * t);
      }
    }
    in = std::move(out);
  }
  return in;
}

}  // namespace

spSkeletonClipping* spSkeletonClipping_create() { return new spSkeletonClipping(); }
void spSkeletonClipping_dispose(spSkeletonClipping* clipper) { delete clipper; }

void spSkeletonClipping_clipStart(spSkeletonClipping* clipper, const spSkeleton* skeleton, const spSlot* slot,
                                  const spAttachment* clip) {
  // Clips do not nest: while one is active a second start is ignored, and the first keeps its end
  // slot.
  if (clipper->clip != nullptr || clip == nullptr) return;
  clipper->clip = clip;
  clipper->endSlot = clip->endSlot;
  std::vector<float> world(size_t(clip->worldVerticesLength));
  spVertexAttachment_computeWorldVertices(clip, skeleton, slot, world.data());
  clipper->convexPolygons = ConvexParts(std::move(world));
}

void spSkeletonClipping_clipEnd(spSkeletonClipping* clipper, const spSlot* slot) {
  // Does nothing unless the given slot is the one named by the clip attachment, so it can be
  // called after each slot.
  if (clipper->clip != nullptr && clipper->endSlot == slot->data->index) spSkeletonClipping_clipEnd2(clipper);
}

void spSkeletonClipping_clipEnd2(spSkeletonClipping* clipper) {
  clipper->clip = nullptr;
  clipper->endSlot = -1;
  clipper->convexPolygons.clear();
}

// Worth asking before spSkeletonClipping_clipTriangles, which yields no triangles at all when no
// clip is active, because the list of convex parts is then empty.
bool spSkeletonClipping_isClipping(const spSkeletonClipping* clipper) { return clipper->clip != nullptr; }

void spSkeletonClipping_clipTriangles(spSkeletonClipping* clipper, const float* vertices, const uint16_t* triangles,
                                      int triangleCount, const float* uvs) {
  // The output replaces that of the previous call, so it has to be used before the next one.
  clipper->clippedVertices.clear();
  clipper->clippedUVs.clear();
  clipper->clippedTriangles.clear();
  for (int t = 0; t < triangleCount; ++t) {
    std::vector<float> tri;
    for (int k = 0; k < 3; ++k) {
      const size_t i = triangles[t * 3 + k];
      tri.insert(tri.end(), {vertices[i * 2], vertices[i * 2 + 1], uvs[i * 2], uvs[i * 2 + 1]});
    }
    // A triangle that reaches over several convex parts gives one separate piece for each.
    for (const std::vector<float>& part : clipper->convexPolygons) {
      const std::vector<float> poly = ClipPolygon(tri, part);
      const size_t points = poly.size() / 4;
      // Fewer than 3 points means nothing is left in this part. The second test drops a piece that
      // would push the vertex count past what 16-bit indices can address.
      if (points < 3 || clipper->clippedVertices.size() / 2 + points > 65535) continue;
      const uint16_t base = uint16_t(clipper->clippedVertices.size() / 2);
      for (size_t i = 0; i < points; ++i) {
        clipper->clippedVertices.insert(clipper->clippedVertices.end(), {poly[i * 4], poly[i * 4 + 1]});
        clipper->clippedUVs.insert(clipper->clippedUVs.end(), {poly[i * 4 + 2], poly[i * 4 + 3]});
      }
      // The clipped piece is convex, so a fan from its first point covers it: 5 points give the
      // triangles 0 1 2, 0 2 3 and 0 3 4, each shifted by base.
      for (size_t i = 1; i + 1 < points; ++i) {
        clipper->clippedTriangles.insert(clipper->clippedTriangles.end(),
                                         {base, uint16_t(base + i), uint16_t(base + i + 1)});
      }
    }
  }
}
