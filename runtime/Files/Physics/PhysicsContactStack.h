// The contacts a world gathers during the sub-steps of one update: one entry per touching fixture
// pair, holding copies of up to 8 of its manifolds (with their world-space points and normals) so
// the entries outlive the library's own contacts. The update turns each entry into one pair of
// collision events and empties the stack; its storage is kept and grows by 10 entries.
#pragma once
#include <box2d/b2_collision.h>

#include <cstdint>
#include <vector>

class b2Contact;
class b2Fixture;

constexpr int32_t PHYSICS_CONTACT_MANIFOLDS = 8;

// One manifold in world space, metres; the points past the manifold's count are 0.
struct PhysicsWorldManifold {
  float normalX = 0, normalY = 0;
  float point0X = 0, point0Y = 0;
  float point1X = 0, point1Y = 0;
};

struct PhysicsContactEntry {
  int32_t manifoldCount = 0;
  b2Fixture* fixtureA = nullptr;  // null once forgotten
  b2Fixture* fixtureB = nullptr;
  b2Manifold manifolds[PHYSICS_CONTACT_MANIFOLDS];
  PhysicsWorldManifold worldManifolds[PHYSICS_CONTACT_MANIFOLDS];

  // The points of all manifolds, in order.
  int32_t PointCount() const;
  // The manifold holding point n (counted over all manifolds) and the point's number in it;
  // -1 when there is no such point.
  int32_t ManifoldOfPoint(int32_t n, int32_t* pointInManifold) const;
};

class CPhysicsContactStack {
 public:
  CPhysicsContactStack();

  // Adds the contact's manifold to its pair's entry, or starts an entry for the pair.
  void Push(b2Contact* contact);
  // The last pushed entry, taken off the stack; null when empty. It stays valid until the next
  // push.
  PhysicsContactEntry* Pop();
  // Every entry, delivered ones included, stops naming the fixture (it is about to be destroyed).
  void ForgetFixture(const b2Fixture* fixture);

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return static_cast<int32_t>(entries_.size()); }

 private:
  std::vector<PhysicsContactEntry> entries_;  // size is the capacity
  int32_t count_ = 0;
};
