/*
 * Simulates round particles kept in parallel arrays, where one index names the same particle in
 * each. A group covers one unbroken range of indices, so whatever reorders or drops particles goes
 * through Permute and then RecomputeRanges. Destroying only sets a flag; the particles leave at
 * the start of the next Step, and indices can change then. Step moves the particles, separates
 * them from one another and from the fixtures, and derives velocities from where they ended. It
 * relies on `start_`, the positions before the move, and on `contacts_`, the pairs found after it.
 */
#include "runtime/Files/Physics/PhysicsParticleSystem.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// For two free particles on their own, each pass halves the overlap, so four passes leave a
// sixteenth of it.
constexpr int32_t kPressureIterations = 4;
constexpr float kPressureStiffness = 0.5f;  // share of an overlap undone by each pass

// A lattice cell of the grid as a 32-bit key; far cells may share a key, which only adds pairs
// that the distance test then drops.
uint32_t CellKey(int32_t ix, int32_t iy) {
  // Only the low 16 bits of each index are kept, which also handles negative cells: -1 becomes
  // 0xFFFF. Cells 65536 apart share a key.
  return ((static_cast<uint32_t>(iy) & 0xFFFFu) << 16) | (static_cast<uint32_t>(ix) & 0xFFFFu);
}

bool IsRigid(const CPhysicsParticleGroup* group) {
  return group != nullptr && (group->groupFlags & PHYSICS_PARTICLE_GROUP_RIGID) != 0;
}

}  // namespace

CPhysicsParticleSystem::~CPhysicsParticleSystem() {
  for (CPhysicsParticleGroup* group : groups_) delete group;
}

// Each particle counts as a square one diameter wide: radius 0.5 and density 2 give a mass of 2.
float CPhysicsParticleSystem::ParticleMass() const {
  const float d = 2 * radius;
  return density * d * d;
}

// The arrays must stay equal in length, so a new per-particle array has to be filled here and
// reordered in Permute. At the limit nothing is added and -1 is returned. The group's range is
// left for the caller to set.
int32_t CPhysicsParticleSystem::Append(const PhysicsParticleDef& definition, CPhysicsParticleGroup* group) {
  if (AtLimit()) return -1;
  flags.push_back(definition.flags);
  positions.push_back(definition.position);
  velocities.push_back(definition.velocity);
  colours.push_back(definition.colour);
  userData.push_back(definition.userData);
  groupOf.push_back(group);
  return Count() - 1;
}

int32_t CPhysicsParticleSystem::CreateParticle(const PhysicsParticleDef& definition) {
  return Append(definition, nullptr);
}

CPhysicsParticleGroup* CPhysicsParticleSystem::CreateParticleGroup(const PhysicsParticleGroupDef& definition) {
  auto* group = new CPhysicsParticleGroup;
  group->groupFlags = definition.groupFlags;
  group->strength = definition.strength;
  group->destroyAutomatically = definition.destroyAutomatically;
  group->transform.Set(definition.position, definition.angle);
  // New particles go to the end of the arrays, so the range starts at the present count. Without a
  // shape the group stays empty.
  group->first = group->last = Count();
  groups_.push_back(group);
  const b2Shape* shape = definition.shape;
  if (shape == nullptr) return group;
  const float stride = 2 * radius;
  for (int32_t child = 0; child < shape->GetChildCount(); ++child) {
    b2AABB box;
    shape->ComputeAABB(&box, group->transform, child);
    // The lattice is aligned to multiples of the stride, not to the shape: with stride 0.5, a box
    // starting at 1.2 begins at 1.0. Neighbours lie one diameter apart, so they start out touching
    // but not overlapping.
    for (float y = std::floor(box.lowerBound.y / stride) * stride; y < box.upperBound.y; y += stride) {
      for (float x = std::floor(box.lowerBound.x / stride) * stride; x < box.upperBound.x; x += stride) {
        const b2Vec2 p(x, y);
        if (!shape->TestPoint(group->transform, p)) continue;
        PhysicsParticleDef particle;
        particle.flags = definition.flags;
        particle.position = p;
        // Adds the turn about the group's position, so particles farther from it start faster.
        particle.velocity = definition.linearVelocity + b2Cross(definition.angularVelocity, p - definition.position);
        particle.colour = definition.colour;
        particle.userData = definition.userData;
        if (Append(particle, group) < 0) break;
      }
    }
  }
  group->last = Count();
  return group;
}

void CPhysicsParticleSystem::DestroyParticleGroup(CPhysicsParticleGroup* group) {
  // The group object remains after this; RemoveZombies frees it once it is empty, if its settings
  // allow that.
  for (int32_t i = group->first; i < group->last; ++i) flags[i] |= PHYSICS_PARTICLE_ZOMBIE;
}

int32_t CPhysicsParticleSystem::DestroyParticlesInShape(const b2Shape& shape, const b2Transform& transform) {
  int32_t count = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    // Particles already marked are skipped, so a repeated call with the same shape does not count
    // them twice.
    if ((flags[i] & PHYSICS_PARTICLE_ZOMBIE) == 0 && shape.TestPoint(transform, positions[i])) {
      flags[i] |= PHYSICS_PARTICLE_ZOMBIE;
      ++count;
    }
  }
  return count;
}

// Reorders every buffer: particle order[i] becomes particle i.
void CPhysicsParticleSystem::Permute(const std::vector<int32_t>& order) {
  const auto apply = [&order](auto& buffer) {
    // A copy is read because slots are overwritten as the loop goes. `order` may be shorter than
    // the array, which drops particles: {2, 0} turns a, b, c into c, a.
    auto source = buffer;
    buffer.resize(order.size());
    for (size_t i = 0; i < order.size(); ++i) buffer[i] = source[order[i]];
  };
  apply(flags);
  apply(positions);
  apply(velocities);
  apply(colours);
  apply(userData);
  apply(groupOf);
}

// Rebuilds the ranges from groupOf in one pass. First and last alone describe a group, so its
// members must already be adjacent.
void CPhysicsParticleSystem::RecomputeRanges() {
  for (CPhysicsParticleGroup* group : groups_) {
    group->first = std::numeric_limits<int32_t>::max();
    group->last = -1;
  }
  for (int32_t i = 0; i < Count(); ++i) {
    if (CPhysicsParticleGroup* group = groupOf[i]) {
      group->first = std::min(group->first, i);
      group->last = i + 1;
    }
  }
  for (CPhysicsParticleGroup* group : groups_) {
    // A group with no members gets an empty range at the end in place of the two sentinels.
    if (group->last < 0) group->first = group->last = Count();
  }
}

// Moves the particles of `from` to just behind those of `to`, so the merged group is again one
// range. With `to` at 0-1 and `from` at 5-6 of 8 particles, the order becomes 0, 1, 5, 6, 2, 3, 4,
// 7. `from` is freed, so the caller must not use it afterwards.
void CPhysicsParticleSystem::JoinParticleGroups(CPhysicsParticleGroup* to, CPhysicsParticleGroup* from) {
  if (to == from) return;
  std::vector<int32_t> order;
  order.reserve(flags.size());
  const auto appendFrom = [&] {
    for (int32_t i = from->first; i < from->last; ++i) order.push_back(i);
  };
  // An empty target has no last particle to insert behind, so the incoming ones go to the front.
  if (to->Count() == 0) appendFrom();
  for (int32_t i = 0; i < Count(); ++i) {
    if (groupOf[i] == from) continue;
    order.push_back(i);
    if (to->Count() > 0 && i == to->last - 1) appendFrom();
  }
  // Done before Permute, while the old indices in `from` still hold; Permute then moves groupOf
  // along with the rest.
  for (int32_t i = from->first; i < from->last; ++i) groupOf[i] = to;
  Permute(order);
  // `from` leaves the list before it is freed, since RecomputeRanges writes to each group in the
  // list.
  groups_.erase(std::find(groups_.begin(), groups_.end(), from));
  delete from;
  RecomputeRanges();
}

void CPhysicsParticleSystem::RemoveZombies() {
  bool any = false;
  for (uint32_t f : flags) any = any || (f & PHYSICS_PARTICLE_ZOMBIE) != 0;
  if (any) {
    std::vector<int32_t> order;
    order.reserve(flags.size());
    for (int32_t i = 0; i < Count(); ++i) {
      // Survivors keep their relative order, so each group's members stay adjacent.
      if ((flags[i] & PHYSICS_PARTICLE_ZOMBIE) == 0) order.push_back(i);
    }
    Permute(order);
    RecomputeRanges();
  }
  for (auto it = groups_.begin(); it != groups_.end();) {
    CPhysicsParticleGroup* group = *it;
    if (group->Count() > 0 || !group->destroyAutomatically || (group->groupFlags & PHYSICS_PARTICLE_GROUP_CAN_BE_EMPTY)) {
      ++it;
      continue;
    }
    it = groups_.erase(it);
    // The listener is called after the group has left the list but before it is freed, so the
    // pointer is valid only during the call.
    if (groupDestroyed != nullptr) groupDestroyed(listenerContext, group);
    delete group;
  }
}

// Particles weigh the same, so the centre and the velocity are plain averages. The spin is angular
// momentum over inertia, both taken about that centre; a single particle has no inertia and so
// keeps a spin of zero.
void CPhysicsParticleSystem::UpdateStatistics(CPhysicsParticleGroup* group) const {
  const float m = ParticleMass();
  group->mass = m * static_cast<float>(group->Count());
  group->centre.SetZero();
  group->linearVelocity.SetZero();
  group->inertia = 0;
  group->angularVelocity = 0;
  if (group->Count() == 0) return;
  for (int32_t i = group->first; i < group->last; ++i) {
    group->centre += positions[i];
    group->linearVelocity += velocities[i];
  }
  const float n = static_cast<float>(group->Count());
  group->centre *= 1.0f / n;
  group->linearVelocity *= 1.0f / n;
  float angular = 0;
  for (int32_t i = group->first; i < group->last; ++i) {
    const b2Vec2 r = positions[i] - group->centre;
    group->inertia += m * b2Dot(r, r);
    angular += m * b2Cross(r, velocities[i] - group->linearVelocity);
  }
  if (group->inertia > 0) group->angularVelocity = angular / group->inertia;
}

// Pairs closer than a diameter, from a grid of diameter-sized cells sorted by key.
void CPhysicsParticleSystem::FindContacts() {
  const float d = 2 * radius;
  const float inverse = 1.0f / d;
  const int32_t n = Count();
  cellOrder_.resize(n);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t ix = static_cast<int32_t>(std::floor(positions[i].x * inverse));
    const int32_t iy = static_cast<int32_t>(std::floor(positions[i].y * inverse));
    // The cell key fills the high half and the particle index the low half, so sorting brings the
    // particles of a cell together.
    cellOrder_[i] = (static_cast<uint64_t>(CellKey(ix, iy)) << 32) | static_cast<uint32_t>(i);
  }
  std::sort(cellOrder_.begin(), cellOrder_.end());
  contacts_.clear();
  for (int32_t a = 0; a < n; ++a) {
    const int32_t ix = static_cast<int32_t>(std::floor(positions[a].x * inverse));
    const int32_t iy = static_cast<int32_t>(std::floor(positions[a].y * inverse));
    // A cell is one diameter wide, so a partner closer than that can only be in the same cell or
    // one of the eight around it.
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        // With the low half zero, this is the smallest value the cell can hold, so lower_bound
        // lands on its first particle.
        const uint64_t key = static_cast<uint64_t>(CellKey(ix + dx, iy + dy)) << 32;
        for (auto it = std::lower_bound(cellOrder_.begin(), cellOrder_.end(), key);
             it != cellOrder_.end() && (*it & 0xFFFFFFFF00000000ull) == key; ++it) {
          const int32_t b = static_cast<int32_t>(*it & 0xFFFFFFFFu);
          // Both particles of a pair find each other; keeping only the higher index stores the
          // pair once and also drops a particle's match with itself.
          if (b <= a) continue;
          const b2Vec2 delta = positions[b] - positions[a];
          const float distance2 = b2Dot(delta, delta);
          if (distance2 >= d * d) continue;
          const float distance = std::sqrt(distance2);
          // Particles at the same spot have no direction between them, so a fixed one is used to
          // let them part.
          const b2Vec2 normal = distance > b2_epsilon ? (1.0f / distance) * delta : b2Vec2(0, 1);
          contacts_.push_back(Contact{a, b, normal});
        }
      }
    }
  }
}

// Neighbours closer than a diameter are pushed apart along their normal, a share of the overlap
// each pass, so that a column of particles bears its weight; wall particles do not move.
void CPhysicsParticleSystem::SolvePressure() {
  const float d = 2 * radius;
  for (int32_t pass = 0; pass < kPressureIterations; ++pass) {
    for (const Contact& c : contacts_) {
      CPhysicsParticleGroup* group = groupOf[c.a];
      // Pushing inside a rigid group would bend its shape. Two particles without a group also
      // compare equal here, but a null group is not rigid, so they are still separated.
      if (group == groupOf[c.b] && IsRigid(group)) continue;
      const float wa = (flags[c.a] & PHYSICS_PARTICLE_WALL) ? 0.0f : 1.0f;
      const float wb = (flags[c.b] & PHYSICS_PARTICLE_WALL) ? 0.0f : 1.0f;
      if (wa + wb == 0) continue;
      // Measured again because earlier pushes have moved the particles since the pair was found;
      // pairs that no longer overlap are skipped.
      const b2Vec2 delta = positions[c.b] - positions[c.a];
      const float distance = delta.Length();
      if (distance >= d) continue;
      const b2Vec2 normal = distance > b2_epsilon ? (1.0f / distance) * delta : c.normal;
      // With diameter 1 and distance 0.6, two free particles move 0.1 each; against a wall
      // particle the free one moves the whole 0.2.
      const float push = kPressureStiffness * (d - distance) / (wa + wb);
      positions[c.a] -= (push * wa) * normal;
      positions[c.b] += (push * wb) * normal;
    }
  }
}

void CPhysicsParticleSystem::LimitVelocity(float dt) {
  // Step has already refused a dt of zero or less. Diameter 0.2 and dt 0.1 give a limit of 2;
  // faster velocities are shortened and keep their direction.
  const float limit = 2 * radius / dt;  // at most one diameter a step
  for (b2Vec2& v : velocities) {
    const float length2 = b2Dot(v, v);
    if (length2 > limit * limit) v *= limit / std::sqrt(length2);
  }
}

void CPhysicsParticleSystem::Step(float dt) {
  // Runs before the early return, so marked particles and empty groups are cleared even when there
  // is nothing to move.
  RemoveZombies();
  const int32_t n = Count();
  if (n == 0 || dt <= 0) return;
  const b2Vec2 gravity = gravityScale * world_->GetGravity();
  for (int32_t i = 0; i < n; ++i) {
    if (flags[i] & PHYSICS_PARTICLE_WALL) velocities[i].SetZero();
    else velocities[i] += dt * gravity;
  }
  LimitVelocity(dt);
  // Must be copied before any position changes: the rigid turn, the rays in SolveFixtures and the
  // velocities below are all measured from it.
  start_ = positions;
  for (int32_t i = 0; i < n; ++i) {
    const CPhysicsParticleGroup* group = groupOf[i];
    if (!IsRigid(group)) positions[i] += dt * velocities[i];
  }
  // Rigid groups move as one: turned about their centre and moved with it, exactly, and the
  // group's transform with them.
  for (CPhysicsParticleGroup* group : groups_) {
    if (!IsRigid(group) || group->Count() == 0) continue;
    // Rigid particles were skipped by the loop above, so the statistics describe the group before
    // this step's move.
    UpdateStatistics(group);
    const b2Rot turn(group->angularVelocity * dt);
    const b2Vec2 moved = group->centre + dt * group->linearVelocity;
    for (int32_t i = group->first; i < group->last; ++i) {
      positions[i] = moved + b2Mul(turn, start_[i] - group->centre);
    }
    group->transform.p = moved + b2Mul(turn, group->transform.p - group->centre);
    group->transform.q.Set(group->transform.q.GetAngle() + group->angularVelocity * dt);
  }
  FindContacts();
  SolvePressure();
  SolveFixtures(dt);
  // The pushes of the solve move particles, but add to their velocity only what stops them
  // along the push: a packed column then comes to rest instead of springing back up. Rigid
  // groups keep the velocity of their exact turn.
  const float inverse = 1.0f / dt;
  for (int32_t i = 0; i < n; ++i) {
    const CPhysicsParticleGroup* group = groupOf[i];
    if (IsRigid(group)) {
      // Includes pushes from other particles and fixtures, so UpdateStatistics turns them into
      // motion of the whole group in the next step.
      velocities[i] = inverse * (positions[i] - start_[i]);
      continue;
    }
    // What remains after subtracting the particle's own velocity is the change the pushes made.
    // For velocity (0, -3) and a net move of (0, 1) per second, the push is (0, 4) but only 3 of
    // it opposes the motion, so it is cut to 3 and the particle stops. A push along the motion
    // adds nothing.
    b2Vec2 push = inverse * (positions[i] - start_[i]) - velocities[i];
    const float length = push.Length();
    if (length > b2_epsilon) {
      const float stopping = std::max(0.0f, -b2Dot(velocities[i], (1.0f / length) * push));
      if (length > stopping) push *= stopping / length;
    }
    velocities[i] += push;
  }
  // Damping: the neighbours' motion towards or away from each other along their normal, which
  // the pushes of the solve would otherwise leave as jitter.
  for (const Contact& c : contacts_) {
    // Positive when the pair is separating. Each side takes half the damped share: with damping
    // 0.5 and vn 2, j is 0.5, and two free particles are left with a relative speed of 1. Motion
    // across the normal is untouched, and a wall particle takes no share.
    const float vn = b2Dot(velocities[c.b] - velocities[c.a], c.normal);
    const b2Vec2 j = (0.5f * std::clamp(damping, 0.0f, 1.0f) * vn) * c.normal;
    if ((flags[c.a] & PHYSICS_PARTICLE_WALL) == 0) velocities[c.a] += j;
    if ((flags[c.b] & PHYSICS_PARTICLE_WALL) == 0) velocities[c.b] -= j;
  }
}
