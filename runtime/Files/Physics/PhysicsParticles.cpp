/*
 * Turns script calls in room pixels and degrees into operations on the world's particle system,
 * which works in metres and radians. A group is made in stages that share one stored definition:
 * GroupBegin fills it, a circle, box or polygon call sets the shape, GroupAddPoint may add
 * vertices, and GroupEnd creates the particles and returns a table slot. Later calls find the
 * group through PhysicsParticle_Group, which answers null for a slot emptied by a delete, a join
 * or the system's own callback. Deleting particles just flags them, and the system's next step
 * takes them out.
 */
#include "runtime/Files/Physics/PhysicsParticles.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "runtime/Files/Physics/PhysicsWorld_Class.h"

namespace {

constexpr float kPi = 3.1415927f;

// Script colour 0xBBGGRR and an alpha kept to 0..1.
PhysicsParticleColour ColourBytes(int32_t colour, float alpha) {
  // Channels are taken low byte first and the alpha is truncated: colour 0xFF8000 with alpha 0.5
  // gives r 0, g 128, b 255, a 127 (from 127.5). Without the clamp an alpha above 1 would not fit
  // the byte.
  const float a = std::clamp(alpha, 0.0f, 1.0f);
  return {static_cast<uint8_t>(colour & 0xFF), static_cast<uint8_t>((colour >> 8) & 0xFF),
          static_cast<uint8_t>((colour >> 16) & 0xFF), static_cast<uint8_t>(static_cast<int32_t>(a * 255.0f))};
}

// The system's groupDestroyed callback, with the state as its context. It empties the group's slot
// rather than erasing it, so the script indices of the other groups stay as they were.
void ForgetGroup(void* context, CPhysicsParticleGroup* group) {
  auto* state = static_cast<PhysicsParticleState*>(context);
  std::replace(state->groups.begin(), state->groups.end(), group, static_cast<CPhysicsParticleGroup*>(nullptr));
}

// The convex hull of the points (at most 8), made by the library when it has area; false
// otherwise, since the library would stop the program on a degenerate polygon.
bool MakeHull(b2PolygonShape* polygon, const b2Vec2* points, int32_t count) {
  if (count < 3) return false;
  // The points may be the polygon's own vertices, as GroupEnd passes them, so the test and Set
  // work from a copy cut to the library's limit.
  b2Vec2 copy[b2_maxPolygonVertices];
  count = std::min(count, static_cast<int32_t>(b2_maxPolygonVertices));
  std::copy(points, points + count, copy);
  // Twice the largest triangle area from the first point: collinear or welded points have none.
  float area = 0;
  for (int32_t i = 1; i < count; ++i) {
    for (int32_t j = i + 1; j < count; ++j) {
      area = std::max(area, std::fabs(b2Cross(copy[i] - copy[0], copy[j] - copy[0])));
    }
  }
  float extent = 0;
  for (int32_t i = 1; i < count; ++i) extent = std::max(extent, (copy[i] - copy[0]).Length());
  // Area over extent is roughly the outline's thickness, which must exceed four slops. Points
  // (0,0), (1,0), (2,0) give area 0 and fail; (0,0), (1,0), (0,1) give area 1 and extent 1 and
  // pass.
  if (area <= 4 * b2_linearSlop * extent || extent <= 2 * b2_linearSlop) return false;
  polygon->Set(copy, count);
  return true;
}

PhysicsParticleState& State(CPhysicsWorld* world) { return world->Particles(); }

}  // namespace

// The callback context is this object's address, so the state has to stay where it was built for
// as long as the system lives.
PhysicsParticleState::PhysicsParticleState(b2World* world) : system(world) {
  system.groupDestroyed = ForgetGroup;
  system.listenerContext = this;
}

PhysicsParticleState::~PhysicsParticleState() = default;

void PhysicsParticle_GroupBegin(CPhysicsWorld* world, uint32_t flags, uint32_t groupFlags, float x, float y,
                                float angle, float vx, float vy, float angularVelocity, int32_t colour, float alpha,
                                float strength, int32_t category) {
  // The definition outlives the group, and the shape is left alone here: a GroupEnd with no new
  // shape call uses the previous one again.
  PhysicsParticleGroupDef& d = State(world).definition;
  const float s = world->scale;
  d.flags = flags;
  d.groupFlags = groupFlags;
  d.position.Set(s * x, s * y);
  // Script angles turn the other way from the system's, so 90 degrees is stored as about -1.571
  // radians.
  d.angle = -angle * kPi / 180.0f;
  d.linearVelocity.Set(s * vx, s * vy);
  d.angularVelocity = angularVelocity * kPi / 180.0f;
  d.colour = ColourBytes(colour, alpha);
  d.strength = strength;
  d.destroyAutomatically = true;
  d.userData = category;
}

void PhysicsParticle_GroupCircle(CPhysicsWorld* world, float radius) {
  auto circle = std::make_unique<b2CircleShape>();
  circle->m_radius = std::fabs(radius * world->scale);
  State(world).shape = std::move(circle);
}

void PhysicsParticle_GroupBox(CPhysicsWorld* world, float halfWidth, float halfHeight) {
  auto box = std::make_unique<b2PolygonShape>();
  box->SetAsBox(world->scale * (halfWidth == 0 ? 1 : halfWidth), world->scale * (halfHeight == 0 ? 1 : halfHeight));
  State(world).shape = std::move(box);
}

void PhysicsParticle_GroupPolygon(CPhysicsWorld* world) {
  auto polygon = std::make_unique<b2PolygonShape>();
  // GroupAddPoint writes vertices straight into the shape, so until GroupEnd builds the hull it
  // has no usable normals or centroid.
  polygon->m_count = 0;
  State(world).shape = std::move(polygon);
}

void PhysicsParticle_GroupAddPoint(CPhysicsWorld* world, float x, float y) {
  b2Shape* shape = State(world).shape.get();
  if (shape == nullptr || shape->GetType() != b2Shape::e_polygon) return;
  auto* polygon = static_cast<b2PolygonShape*>(shape);
  if (polygon->m_count >= b2_maxPolygonVertices) return;
  polygon->m_vertices[polygon->m_count++].Set(world->scale * x, world->scale * y);
}

int32_t PhysicsParticle_GroupEnd(CPhysicsWorld* world) {
  PhysicsParticleState& state = State(world);
  PhysicsParticleGroupDef d = state.definition;
  d.shape = state.shape.get();
  if (d.shape != nullptr && d.shape->GetType() == b2Shape::e_polygon) {
    auto* polygon = static_cast<b2PolygonShape*>(state.shape.get());
    if (!MakeHull(polygon, polygon->m_vertices, polygon->m_count)) d.shape = nullptr;  // no area: no particles
  }
  CPhysicsParticleGroup* group = state.system.CreateParticleGroup(d);
  std::vector<CPhysicsParticleGroup*>& table = state.groups;
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i] == nullptr) {
      table[i] = group;
      return static_cast<int32_t>(i);
    }
  }
  const size_t index = table.size();
  // The growth always covers the old size, which is the new group's index: sizes run 0, 1, 3, 6,
  // 10.
  table.resize((table.size() + 1) * 3 / 2, nullptr);
  table[index] = group;
  return static_cast<int32_t>(index);
}

CPhysicsParticleGroup* PhysicsParticle_Group(CPhysicsWorld* world, int32_t group) {
  const std::vector<CPhysicsParticleGroup*>& table = State(world).groups;
  return group >= 0 && static_cast<size_t>(group) < table.size() ? table[group] : nullptr;
}

void PhysicsParticle_GroupDelete(CPhysicsWorld* world, int32_t group) {
  // The slot empties at once although the particles last until the next step, so a new group may
  // take the index in between; a later callback for the old group then finds nothing to clear.
  if (CPhysicsParticleGroup* g = PhysicsParticle_Group(world, group)) {
    State(world).system.DestroyParticleGroup(g);
    State(world).groups[group] = nullptr;
  }
}

void PhysicsParticle_GroupJoin(CPhysicsWorld* world, int32_t to, int32_t from) {
  CPhysicsParticleGroup* a = PhysicsParticle_Group(world, to);
  CPhysicsParticleGroup* b = PhysicsParticle_Group(world, from);
  // Joining frees `from`, so a group must not be joined to itself, and its slot is cleared before
  // the pointer goes stale.
  if (a == nullptr || b == nullptr || a == b) return;
  State(world).groups[from] = nullptr;
  State(world).system.JoinParticleGroups(a, b);
}

int32_t PhysicsParticle_Create(CPhysicsWorld* world, uint32_t flags, float x, float y, float vx, float vy,
                               int32_t colour, float alpha, int32_t category) {
  const float s = world->scale;
  PhysicsParticleDef d;
  d.flags = flags;
  d.position.Set(s * x, s * y);
  d.velocity.Set(s * vx, s * vy);
  d.colour = ColourBytes(colour, alpha);
  d.userData = category;
  // The result is a position in the parallel buffers, not a lasting handle: joining groups
  // reorders particles, and removing zombies can shift them.
  return State(world).system.CreateParticle(d);
}

void PhysicsParticle_Delete(CPhysicsWorld* world, int32_t index) {
  CPhysicsParticleSystem& system = State(world).system;
  if (index >= 0 && index < system.Count()) system.flags[index] |= PHYSICS_PARTICLE_ZOMBIE;
}

void PhysicsParticle_DeleteRegionBox(CPhysicsWorld* world, float x, float y, float halfWidth, float halfHeight) {
  const float s = world->scale;
  b2PolygonShape box;
  box.SetAsBox(s * halfWidth, s * halfHeight);
  State(world).system.DestroyParticlesInShape(box, b2Transform(b2Vec2(s * x, s * y), b2Rot(0)));
}

void PhysicsParticle_DeleteRegionCircle(CPhysicsWorld* world, float x, float y, float radius) {
  const float s = world->scale;
  b2CircleShape circle;
  circle.m_radius = s * radius;
  State(world).system.DestroyParticlesInShape(circle, b2Transform(b2Vec2(s * x, s * y), b2Rot(0)));
}

void PhysicsParticle_DeleteRegionPoly(CPhysicsWorld* world, const float* xy, int32_t count) {
  b2Vec2 points[b2_maxPolygonVertices];
  count = std::min(count, static_cast<int32_t>(b2_maxPolygonVertices));
  for (int32_t i = 0; i < count; ++i) points[i].Set(world->scale * xy[2 * i], world->scale * xy[2 * i + 1]);
  b2PolygonShape polygon;
  if (!MakeHull(&polygon, points, count)) return;  // no area: nothing is inside
  State(world).system.DestroyParticlesInShape(polygon, b2Transform(b2Vec2(0, 0), b2Rot(0)));
}

void PhysicsParticle_SetFlags(CPhysicsWorld* world, int32_t index, uint32_t flags) {
  CPhysicsParticleSystem& system = State(world).system;
  if (index >= 0 && index < system.Count()) system.flags[index] = flags;
}

void PhysicsParticle_SetCategoryFlags(CPhysicsWorld* world, int32_t category, uint32_t flags) {
  CPhysicsParticleSystem& system = State(world).system;
  for (int32_t i = 0; i < system.Count(); ++i) {
    if (category == 0 || system.userData[i] == category) system.flags[i] = flags;
  }
}

void PhysicsParticle_SetGroupFlags(CPhysicsWorld* world, int32_t group, uint32_t flags) {
  if (CPhysicsParticleGroup* g = PhysicsParticle_Group(world, group)) g->groupFlags = flags;
}

uint32_t PhysicsParticle_GetGroupFlags(CPhysicsWorld* world, int32_t group) {
  const CPhysicsParticleGroup* g = PhysicsParticle_Group(world, group);
  return g != nullptr ? g->groupFlags : 0;
}

int32_t PhysicsParticle_GroupCount(CPhysicsWorld* world, int32_t group) {
  const CPhysicsParticleGroup* g = PhysicsParticle_Group(world, group);
  return g != nullptr ? g->Count() : 0;
}

float PhysicsParticle_GroupQuery(CPhysicsWorld* world, int32_t group, PhysicsGroupQuery query) {
  CPhysicsParticleGroup* g = PhysicsParticle_Group(world, group);
  if (g == nullptr) return 0;
  // The statistics are stored fields that go stale as particles move, so they are recomputed
  // before any is read.
  State(world).system.UpdateStatistics(g);
  const float s = world->scale;
  switch (query) {
    case PhysicsGroupQuery::X: return g->transform.p.x / s;
    case PhysicsGroupQuery::Y: return g->transform.p.y / s;
    case PhysicsGroupQuery::CentreX: return g->centre.x / s;
    case PhysicsGroupQuery::CentreY: return g->centre.y / s;
    case PhysicsGroupQuery::VelocityX: return g->linearVelocity.x / s;
    case PhysicsGroupQuery::VelocityY: return g->linearVelocity.y / s;
    case PhysicsGroupQuery::Angle: return g->transform.q.GetAngle() * 180.0f / kPi;
    case PhysicsGroupQuery::AngularVelocity: return g->angularVelocity * 180.0f / kPi;
    // Mass and inertia come back in the system's own units, with no pixel conversion.
    case PhysicsGroupQuery::Mass: return g->mass;
    case PhysicsGroupQuery::Inertia: return g->inertia;
  }
  return 0;
}
