/*
 * Gathers contacts by fixture pair in a vector used as a stack, with count_ as its top. Push
 * copies a contact's manifold into the pair's entry or starts a new one, Pop hands out the top
 * entry in place without copying it, and ForgetFixture clears a fixture from the whole storage.
 */
#include "runtime/Files/Physics/PhysicsContactStack.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "runtime/Platform/Console.h"

namespace {

constexpr int32_t kGrowth = 10;

PhysicsWorldManifold WorldManifoldOf(b2Contact* contact) {
  b2WorldManifold world;
  contact->GetWorldManifold(&world);  // from both bodies' transforms and shapes' radii
  PhysicsWorldManifold out;
  out.normalX = world.normal.x;
  out.normalY = world.normal.y;
  const int32_t points = contact->GetManifold()->pointCount;
  // The library fills only as many points as the manifold has, so the others keep the zeros of
  // `out`.
  if (points > 0) {
    out.point0X = world.points[0].x;
    out.point0Y = world.points[0].y;
  }
  if (points > 1) {
    out.point1X = world.points[1].x;
    out.point1Y = world.points[1].y;
  }
  return out;
}

}  // namespace

int32_t PhysicsContactEntry::PointCount() const {
  int32_t total = 0;
  for (int32_t i = 0; i < manifoldCount; ++i) total += manifolds[i].pointCount;
  return total;
}

int32_t PhysicsContactEntry::ManifoldOfPoint(int32_t n, int32_t* pointInManifold) const {
  if (n < 0) return -1;
  int32_t before = 0;
  for (int32_t i = 0; i < manifoldCount; ++i) {
    // With manifolds of 2 and 1 points, n = 2 passes the first (2 > 2 fails) and is point 0 of
    // manifold 1. A manifold without points is passed over.
    const int32_t upTo = before + manifolds[i].pointCount;
    if (upTo > n) {
      *pointInManifold = n - before;
      return i;
    }
    before = upTo;
  }
  return -1;
}

CPhysicsContactStack::CPhysicsContactStack() : entries_(kGrowth) {}

void CPhysicsContactStack::Push(b2Contact* contact) {
  b2Fixture* a = contact->GetFixtureA();
  b2Fixture* b = contact->GetFixtureB();
  const PhysicsWorldManifold world = WorldManifoldOf(contact);
  for (int32_t i = 0; i < count_; ++i) {
    PhysicsContactEntry& entry = entries_[i];
    if (!((entry.fixtureA == a && entry.fixtureB == b) || (entry.fixtureA == b && entry.fixtureB == a))) continue;
    if (entry.manifoldCount >= PHYSICS_CONTACT_MANIFOLDS) {
      if (g_DebugConsole) g_DebugConsole->Output("WARNING: Too many manifolds in collision\n");
      return;
    }
    entry.manifolds[entry.manifoldCount] = *contact->GetManifold();
    entry.worldManifolds[entry.manifoldCount] = world;
    ++entry.manifoldCount;
    return;
  }
  // Growing can move the entries, so the reference below is taken only afterwards.
  if (count_ == Capacity()) entries_.resize(entries_.size() + kGrowth);
  PhysicsContactEntry& entry = entries_[count_++];
  entry.manifoldCount = 1;
  entry.fixtureA = a;
  entry.fixtureB = b;
  entry.manifolds[0] = *contact->GetManifold();
  entry.worldManifolds[0] = world;
}

PhysicsContactEntry* CPhysicsContactStack::Pop() {
  if (count_ == 0) return nullptr;
  return &entries_[--count_];
}

void CPhysicsContactStack::ForgetFixture(const b2Fixture* fixture) {
  // This covers the whole vector, not just the first count_ entries, since a popped entry may
  // still be in use when its fixture goes.
  for (PhysicsContactEntry& entry : entries_) {
    if (entry.fixtureA == fixture) entry.fixtureA = nullptr;
    if (entry.fixtureB == fixture) entry.fixtureB = nullptr;
  }
}
