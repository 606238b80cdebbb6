// The particle state of a physics world and the operations scripts reach it through: the group
// definition in progress (kept between groups, its shape owned), the table of groups whose slot
// index is the script's group index, and the particle system itself. Positions, velocities and
// radii are in room pixels here and metres in the system; angles in degrees here.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/Files/Physics/PhysicsParticleSystem.h"

class b2Shape;
class b2World;
class CPhysicsWorld;
class CSprite;
class IBuffer;

struct PhysicsParticleState {
  explicit PhysicsParticleState(b2World* world);
  ~PhysicsParticleState();

  PhysicsParticleGroupDef definition;
  std::unique_ptr<b2Shape> shape;
  std::vector<CPhysicsParticleGroup*> groups;  // null: an empty slot; size is the capacity
  CPhysicsParticleSystem system;
};

void PhysicsParticle_GroupBegin(CPhysicsWorld* world, uint32_t flags, uint32_t groupFlags, float x, float y,
                                float angle, float vx, float vy, float angularVelocity, int32_t colour, float alpha,
                                float strength, int32_t category);
void PhysicsParticle_GroupCircle(CPhysicsWorld* world, float radius);
// A half extent of exactly 0 is taken as 1.
void PhysicsParticle_GroupBox(CPhysicsWorld* world, float halfWidth, float halfHeight);
void PhysicsParticle_GroupPolygon(CPhysicsWorld* world);
// Appends a vertex to a polygon (a box counts) of fewer than 8; otherwise nothing.
void PhysicsParticle_GroupAddPoint(CPhysicsWorld* world, float x, float y);
// A polygon becomes the convex hull of its vertices; the group goes in the first empty slot
// (the table growing to (capacity + 1) x 3 / 2 when none is); its index.
int32_t PhysicsParticle_GroupEnd(CPhysicsWorld* world);
void PhysicsParticle_GroupDelete(CPhysicsWorld* world, int32_t group);
void PhysicsParticle_GroupJoin(CPhysicsWorld* world, int32_t to, int32_t from);
// The group in the slot, or null for an empty or invalid one.
CPhysicsParticleGroup* PhysicsParticle_Group(CPhysicsWorld* world, int32_t group);

int32_t PhysicsParticle_Create(CPhysicsWorld* world, uint32_t flags, float x, float y, float vx, float vy,
                               int32_t colour, float alpha, int32_t category);
void PhysicsParticle_Delete(CPhysicsWorld* world, int32_t index);
void PhysicsParticle_DeleteRegionBox(CPhysicsWorld* world, float x, float y, float halfWidth, float halfHeight);
void PhysicsParticle_DeleteRegionCircle(CPhysicsWorld* world, float x, float y, float radius);
// `xy` holds `count` (x, y) pairs; the first 8 are used.
void PhysicsParticle_DeleteRegionPoly(CPhysicsWorld* world, const float* xy, int32_t count);
void PhysicsParticle_SetFlags(CPhysicsWorld* world, int32_t index, uint32_t flags);
// Every particle of the category (every particle for category 0).
void PhysicsParticle_SetCategoryFlags(CPhysicsWorld* world, int32_t category, uint32_t flags);
void PhysicsParticle_SetGroupFlags(CPhysicsWorld* world, int32_t group, uint32_t flags);
uint32_t PhysicsParticle_GetGroupFlags(CPhysicsWorld* world, int32_t group);
int32_t PhysicsParticle_GroupCount(CPhysicsWorld* world, int32_t group);

enum class PhysicsGroupQuery { X, Y, CentreX, CentreY, VelocityX, VelocityY, Angle, AngularVelocity, Mass, Inertia };
// The group's value in script units; 0 for an empty or invalid slot.
float PhysicsParticle_GroupQuery(CPhysicsWorld* world, int32_t group, PhysicsGroupQuery query);

// Drawing and read-out (PhysicsParticleDraw.cpp). A particle passes the filter when its flags are
// 0 or meet the type mask, and the category is 0 or its own.
void PhysicsParticle_Draw(CPhysicsWorld* world, uint32_t typeMask, int32_t category, const CSprite* sprite,
                          int32_t image);
// Angle in radians; one colour for every particle.
void PhysicsParticle_DrawExt(CPhysicsWorld* world, uint32_t typeMask, int32_t category, const CSprite* sprite,
                             int32_t image, float xScale, float yScale, float angle, int32_t colour, float alpha);
// Data flags: 1 type flags, 2 position, 4 velocity, 8 colour, 16 category, written per particle
// from the buffer's position, which is then restored.
void PhysicsParticle_WriteData(CPhysicsWorld* world, IBuffer* buffer, uint32_t dataFlags, int32_t first,
                               int32_t end);
