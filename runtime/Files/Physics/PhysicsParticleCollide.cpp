// Particles against the world's fixtures: the distance from a particle centre to each solid
// fixture near it, the particle moved out to its radius, and a ray from where it started so that
// a fast particle cannot pass through a thin fixture.
#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <vector>

#include "runtime/Files/Physics/PhysicsParticleSystem.h"

namespace {

// The answer each shape test gives for one point. Its normal is the direction in which
// SolveFixtures pushes a particle out.
struct Separation {
  float distance;  // from the shape's surface; negative inside
  b2Vec2 normal;   // out of the shape, local frame
};

// Projects p onto the line and clamps the result to the segment. For a = (0, 0), b = (4, 0) and p
// = (5, 2), t is 20 / 16, clamped to 1, which gives b. A segment of no length gives a and avoids a
// division by zero.
b2Vec2 ClosestOnSegment(const b2Vec2& p, const b2Vec2& a, const b2Vec2& b) {
  const b2Vec2 ab = b - a;
  const float length2 = b2Dot(ab, ab);
  float t = length2 > 0 ? b2Dot(p - a, ab) / length2 : 0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return a + t * ab;
}

// `skin` is the shape's own radius around the closest point: 2 away with a skin of 0.5 gives 1.5.
// When p lies on the closest point there is no direction to normalise, so the caller's fallback is
// used.
Separation FromPoint(const b2Vec2& p, const b2Vec2& closest, float skin, const b2Vec2& fallback) {
  const b2Vec2 d = p - closest;
  const float length = d.Length();
  return {length - skin, length > b2_epsilon ? (1.0f / length) * d : fallback};
}

Separation Polygon(const b2PolygonShape& polygon, const b2Vec2& p) {
  float most = -b2_maxFloat;
  int32 edge = 0;
  for (int32 i = 0; i < polygon.m_count; ++i) {
    const float s = b2Dot(polygon.m_normals[i], p - polygon.m_vertices[i]);
    if (s > most) {
      most = s;
      edge = i;
    }
  }
  // No face has the point in front of it, so it is inside, and the face with the greatest signed
  // distance is the nearest way out.
  if (most <= 0) return {most - polygon.m_radius, polygon.m_normals[edge]};
  // Outside, the distance to a face's plane is too small beyond a corner, so each edge is measured
  // as a segment and the nearest one wins.
  Separation best{b2_maxFloat, polygon.m_normals[edge]};
  for (int32 i = 0; i < polygon.m_count; ++i) {
    const b2Vec2 c = ClosestOnSegment(p, polygon.m_vertices[i], polygon.m_vertices[(i + 1) % polygon.m_count]);
    const Separation s = FromPoint(p, c, polygon.m_radius, polygon.m_normals[i]);
    if (s.distance < best.distance) best = s;
  }
  return best;
}

Separation Edge(const b2EdgeShape& edge, const b2Vec2& p) {
  const b2Vec2 along = edge.m_vertex2 - edge.m_vertex1;
  b2Vec2 normal(along.y, -along.x);
  normal.Normalize();
  // The normal is turned towards the point's side, so an edge pushes out on both sides. It matters
  // only when the point lies on the edge itself.
  if (b2Dot(normal, p - edge.m_vertex1) < 0) normal = -normal;
  return FromPoint(p, ClosestOnSegment(p, edge.m_vertex1, edge.m_vertex2), edge.m_radius, normal);
}

// The separation of a local point from one child of the shape.
Separation Of(const b2Shape* shape, int32 child, const b2Vec2& p) {
  switch (shape->GetType()) {
    case b2Shape::e_circle: {
      const auto* circle = static_cast<const b2CircleShape*>(shape);
      return FromPoint(p, circle->m_p, circle->m_radius, b2Vec2(0, -1));
    }
    case b2Shape::e_polygon:
      return Polygon(*static_cast<const b2PolygonShape*>(shape), p);
    case b2Shape::e_edge:
      return Edge(*static_cast<const b2EdgeShape*>(shape), p);
    case b2Shape::e_chain: {
      b2EdgeShape edge;
      static_cast<const b2ChainShape*>(shape)->GetChildEdge(&edge, child);
      return Edge(edge, p);
    }
    default:
      // A distance this large is never below the particle radius, so an unknown shape pushes
      // nothing.
      return {b2_maxFloat, b2Vec2(0, -1)};
  }
}

// The solid fixtures whose boxes meet the box.
class FixtureGather : public b2QueryCallback {
 public:
  bool ReportFixture(b2Fixture* fixture) override {
    if (!fixture->IsSensor()) fixtures.push_back(fixture);
    return true;
  }
  std::vector<b2Fixture*> fixtures;
};

}  // namespace

// Needs at least one particle, because the box starts from positions[0]; Step returns early when
// there are none. `start_` must hold the positions from before the move, index for index.
void CPhysicsParticleSystem::SolveFixtures(float dt) {
  const int32_t n = Count();
  b2AABB all;
  all.lowerBound = all.upperBound = positions[0];
  for (int32_t i = 0; i < n; ++i) {
    // Both ends of each move go into the box, so a fixture that lies only between them is still
    // found.
    all.lowerBound = b2Min(all.lowerBound, b2Min(positions[i], start_[i]));
    all.upperBound = b2Max(all.upperBound, b2Max(positions[i], start_[i]));
  }
  const b2Vec2 margin(radius, radius);
  all.lowerBound -= margin;
  all.upperBound += margin;
  FixtureGather gather;
  world_->QueryAABB(&gather, all);
  const float mass = ParticleMass();
  for (b2Fixture* fixture : gather.fixtures) {
    b2Body* body = fixture->GetBody();
    const b2Transform& xf = body->GetTransform();
    const b2Shape* shape = fixture->GetShape();
    const bool pushesBody = body->GetType() == b2_dynamicBody;
    for (int32 child = 0; child < shape->GetChildCount(); ++child) {
      b2AABB box = fixture->GetAABB(child);
      box.lowerBound -= margin;
      box.upperBound += margin;
      for (int32_t i = 0; i < n; ++i) {
        if (flags[i] & PHYSICS_PARTICLE_WALL) continue;
        b2Vec2& p = positions[i];
        const b2Vec2& from = start_[i];
        if (b2Max(p.x, from.x) < box.lowerBound.x || b2Min(p.x, from.x) > box.upperBound.x ||
            b2Max(p.y, from.y) < box.lowerBound.y || b2Min(p.y, from.y) > box.upperBound.y) {
          continue;
        }
        // Taken anew for each fixture child, so a body is charged only with the displacement it
        // caused itself.
        const b2Vec2 before = p;
        // A move longer than the radius may cross the fixture: stop at its surface.
        if (b2DistanceSquared(p, from) > radius * radius) {
          b2RayCastOutput hit;
          b2RayCastInput ray{from, p, 1.0f};
          // A move from x = 0 to 10 that meets a surface at 4 with radius 0.5 ends at 0 + 0.4 * 10
          // - 0.5 = 3.5.
          if (fixture->RayCast(&hit, ray, child)) p = from + hit.fraction * (p - from) + radius * hit.normal;
        }
        const Separation s = Of(shape, child, b2MulT(xf, p));
        // The point was taken into the body's frame for the test, so the normal is rotated back. A
        // particle of radius 0.5 at distance 0.2 moves out by 0.3.
        if (s.distance < radius) p += (radius - s.distance) * b2Mul(xf.q, s.normal);
        if (pushesBody && !(p == before)) {
          // The body receives the opposite of the momentum that the displacement stands for, mass
          // times distance over dt, applied at the particle so that it can also turn the body.
          body->ApplyLinearImpulse((mass / dt) * (before - p), p, true);
        }
      }
    }
  }
}
