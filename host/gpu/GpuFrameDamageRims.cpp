// Where a flat mesh whose vertices moved can draw other texels than it did (GpuFrameDamageInternal.h).
//
// A draw of triangles whose every vertex gives the pixel stage the same outputs (a shape of one
// colour) writes, at a texel, as many times the same fragment as there are of its triangles over
// the texel's centre. With all of them turning the same way, that count is how often the edges of
// all the triangles wind about the centre; an edge two triangles share (the same corners, run the
// other way, in both records) cancels out, so only the mesh's rim counts, and the rasterisation
// rules give a centre on a shared edge to one of the two. Moving the rim from where one draw has it
// to where the other has it changes the winding only where it sweeps: within the hull of each rim
// edge's corners in both. Elsewhere the texel is written the same.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/gpu/GpuFrameDamageInternal.h"

namespace host::gpu::damage {

namespace {

// What the rasteriser knows of a vertex: its clip-space x, y and w.
struct Corner {
  uint32_t bits[3];
  bool operator==(const Corner& o) const { return std::memcmp(bits, o.bits, sizeof bits) == 0; }
};

Corner CornerOf(const float* q) {
  Corner c;
  std::memcpy(&c.bits[0], &q[0], 4);
  std::memcpy(&c.bits[1], &q[1], 4);
  std::memcpy(&c.bits[2], &q[3], 4);
  return c;
}

// An edge as both records have it, from its first corner to its second.
struct Edge {
  Corner from[2], to[2];  // [0] in the other draw, [1] in this one
  bool operator==(const Edge& o) const {
    return from[0] == o.from[0] && from[1] == o.from[1] && to[0] == o.to[0] && to[1] == o.to[1];
  }
};

struct EdgeHash {
  size_t operator()(const Edge& e) const {
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&](const Corner& c) {
      for (uint32_t b : c.bits) h = (h ^ b) * 1099511628211ull;
    };
    mix(e.from[0]), mix(e.from[1]), mix(e.to[0]), mix(e.to[1]);
    return size_t(h);
  }
};

// The edge run the other way.
Edge Reversed(const Edge& e) { return {{e.to[0], e.to[1]}, {e.from[0], e.from[1]}}; }

bool Before(const Edge& a, const Edge& b) { return std::memcmp(&a, &b, sizeof a) < 0; }

struct Point {
  double x, y;
};

}  // namespace

bool MovedRims(const Call& call, const float* captured, const Call& other, const float* otherCaptured,
               bool clipControl, std::vector<Rect>* rims) {
  const uint32_t n = call.captured, floats = call.floats;
  if (n == 0 || n % 3 != 0 || other.captured != n || other.floats != floats || floats < 4 ||
      call.topologyGl != GL_TRIANGLES || other.topologyGl != GL_TRIANGLES || !call.allOutputs ||
      !other.allOutputs || !call.primitiveBlind || !other.primitiveBlind || call.pixelHash != other.pixelHash)
    return false;
  const float* records[2] = {otherCaptured, captured};  // the other draw's outputs, then this one's
  const Call* calls[2] = {&other, &call};
  // Flat: every vertex of both gives the pixel stage what this one's first gives.
  const size_t outputs = size_t(floats - 4) * sizeof(float);
  for (const float* q : records) {
    for (uint32_t i = 0; i < n; ++i) {
      if (std::memcmp(q + size_t(i) * floats + 4, captured + 4, outputs) != 0) return false;
    }
  }
  // On the target, each triangle with an area well clear of nothing, all turning one way.
  std::vector<Point> at[2];
  int turn = 0;
  for (int r = 0; r < 2; ++r) {
    const Viewport& v = calls[r]->viewport;
    at[r].resize(n);
    for (uint32_t i = 0; i < n; ++i) {
      const float* q = records[r] + size_t(i) * floats;
      float px, py;
      if (!OnTarget(*calls[r], q, clipControl, &px, &py)) return false;
      // Cut by no plane but the sides (a rasteriser cuts an edge two triangles share the same for
      // both), and within the texel grid's reach.
      const bool depthIn = clipControl ? q[2] >= 0 && q[2] <= q[3] : q[2] >= -q[3] && q[2] <= q[3];
      if (!depthIn || std::fabs(px - v.x) > 1e6f || std::fabs(py - v.y) > 1e6f) return false;
      at[r][i] = {px, py};
    }
    for (uint32_t t = 0; t < n; t += 3) {
      const Point a = at[r][t], b = at[r][t + 1], c = at[r][t + 2];
      const double twice = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
      const double longest = std::max({std::hypot(b.x - a.x, b.y - a.y), std::hypot(c.x - b.x, c.y - b.y),
                                       std::hypot(a.x - c.x, a.y - c.y)});
      // Its height over its longest side at least a quarter of a texel: snapping to the
      // rasteriser's grid cannot turn it over.
      if (!(std::fabs(twice) >= 0.25 * longest)) return false;
      const int sign = twice > 0 ? 1 : -1;
      if (turn == 0) turn = sign;
      if (sign != turn) return false;
    }
  }
  // Each edge's count, run one way less the other (by the corners of one triangle that has it):
  // what is left is the rim.
  struct Left {
    int count;
    uint32_t from, to;
  };
  std::unordered_map<Edge, Left, EdgeHash> edges;
  edges.reserve(n);
  for (uint32_t t = 0; t < n; t += 3) {
    for (uint32_t k = 0; k < 3; ++k) {
      const uint32_t i = t + k, j = t + (k + 1) % 3;
      const Edge e{{CornerOf(records[0] + size_t(i) * floats), CornerOf(records[1] + size_t(i) * floats)},
                   {CornerOf(records[0] + size_t(j) * floats), CornerOf(records[1] + size_t(j) * floats)}};
      const Edge back = Reversed(e);
      const bool forward = !Before(back, e);
      Left& left = edges.try_emplace(forward ? e : back, Left{0, i, j}).first->second;
      left.count += forward ? 1 : -1;
    }
  }
  rims->clear();
  // The sweep of each stretch of at most kStretch texels along a rim edge lies within the box of
  // its ends then and now.
  constexpr double kStretch = 8;
  for (const auto& [edge, left] : edges) {
    if (left.count == 0) continue;
    const Point a0 = at[0][left.from], b0 = at[0][left.to], a1 = at[1][left.from], b1 = at[1][left.to];
    const double length = std::max(std::hypot(b0.x - a0.x, b0.y - a0.y), std::hypot(b1.x - a1.x, b1.y - a1.y));
    const int pieces = std::max(1, int(std::ceil(length / kStretch)));
    for (int p = 0; p < pieces; ++p) {
      double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
      for (const double u : {double(p) / pieces, double(p + 1) / pieces}) {
        for (const auto& [a, b] : {std::pair{a0, b0}, std::pair{a1, b1}}) {
          const double x = a.x + (b.x - a.x) * u, y = a.y + (b.y - a.y) * u;
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
      }
      // A texel beyond each side: snapping to the rasteriser's grid, and centres on the edge.
      const Rect box{int32_t(std::floor(x0)) - 1, int32_t(std::floor(y0)) - 1, int32_t(std::ceil(x1)) + 1,
                     int32_t(std::ceil(y1)) + 1};
      const Rect on = Meet(box, call.limit);
      if (!Empty(on)) rims->push_back(on);
    }
  }
  return true;
}

}  // namespace host::gpu::damage
