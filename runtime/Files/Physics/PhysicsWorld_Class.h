// CPhysicsWorld: the rigid-body simulation of one room, in metres, seconds and radians. It moves
// the room's physics instances in place of their own motion, decides from the objects' collision
// pairs which of them collide (32 categories of 32-bit category and mask bits, kept here and
// applied by its own contact filter), writes positions and angles back after each update and
// turns the contacts gathered during the update into collision events.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/Files/Physics/PhysicsContactStack.h"

class b2Body;
class b2World;
class CInstance;
class CPhysicsFixture;
class CPhysicsJoint;
class CPhysicsObject;
struct b2JointDef;
class PhysicsContactFilter;
class CRunnerContactListener;
class CPhysicsDebugRender;
struct PhysicsParticleState;

constexpr int32_t PHYSICS_CATEGORY_SLOTS = 32;

struct PhysicsCategorySlot {
  int32_t objectIndex = -1;  // -1: free
  uint32_t categoryBits = 0;
  uint32_t maskBits = 0;
};

class CPhysicsWorld {
 public:
  CPhysicsWorld(float scale, int32_t updateSpeed);
  explicit CPhysicsWorld(const CPhysicsWorld& source);  // settings and gravity only
  ~CPhysicsWorld();
  CPhysicsWorld& operator=(const CPhysicsWorld&) = delete;

  // Metres per second squared; wakes every dynamic body unless both are 0.
  void SetGravity(float x, float y);
  // The slot of the object's collision category, claimed on first use; -1 when the object
  // collides with nothing or every slot is taken (reported).
  int32_t AssignCollisionCategory(int32_t objectIndex);
  // Binds a template to an instance (making its body on the first bind); offsets in pixels.
  // The fixture id, or -1.
  int32_t BindFixture(CPhysicsFixture* fixture, CInstance* instance, float offsetX, float offsetY,
                      bool offsetMovesBody);
  // Whether the instance's fixtures, placed at (x, y) metres turned by `angle` radians, overlap
  // the other instance's fixtures where they are; false when either has no body.
  bool TestOverlap(const CInstance* instance, const CInstance* other, float x, float y, float angle) const;
  // One frame: path followers, removal of dead bodies, the sub-steps, write-back, then one pair
  // of collision events for each fixture pair that touched.
  void Update(int32_t framesPerSecond, bool anyPath);
  // Destroys a body now, or after the step when the world is stepping; queued contacts forget
  // its fixtures first.
  void DestroyBody(b2Body* body);
  bool IsLocked() const;
  // Draws the whole world with the script's debug flags (1 shapes, 2 joints, 4 centres of mass,
  // 8 bounding boxes, 64 contact pairs).
  void DrawDebug(uint32_t flags);

  // Joints (PhysicsJointCreate.cpp): the kind's script arguments after the two instances, in
  // order (flags as numbers), world points in pixels, angles in degrees; the joint id or -1.
  int32_t CreateJoint(int32_t kind, CPhysicsObject* first, CPhysicsObject* second, const float* arguments);
  // -1 unless both joints turn or slide.
  int32_t CreateGearJoint(CPhysicsObject* first, CPhysicsObject* second, const CPhysicsJoint* joint1,
                          const CPhysicsJoint* joint2, float ratio);
  // False when the id is not in the joint table. Gear joints leaning on it go too.
  bool DeleteJoint(int32_t id);

  // What the collision read-outs see while a collision event of the instance runs; otherwise no
  // points. Points are pixels, normals unit vectors.
  int32_t CollisionPointCount(const CInstance* instance) const;
  bool CollisionPoint(const CInstance* instance, int32_t n, float* x, float* y) const;
  bool CollisionNormal(const CInstance* instance, int32_t n, float* x, float* y) const;

  b2World* World() { return world_.get(); }
  const PhysicsCategorySlot& Slot(int32_t index) const { return slots_[index]; }
  CPhysicsContactStack& Contacts() { return contacts_; }
  // The particles of this world (PhysicsParticles.h), stepped after the bodies.
  PhysicsParticleState& Particles() { return *particles_; }

  int32_t updateSpeed;
  int32_t iterations = 10;
  float scale;
  bool paused = false;

 private:
  void SetUp();
  int32_t AddJoint(const b2JointDef& definition, int32_t kind, float frequency, float dampingRatio);
  void DestroyBodyNow(b2Body* body);
  void RefreshFilters();
  void RemoveDeadBodies();
  void WriteBack();
  void DeliverCollisions();
  const PhysicsContactEntry* ContactOf(const CInstance* instance) const;

  CPhysicsContactStack contacts_;
  PhysicsContactEntry* currentContact_ = nullptr;  // while its collision events run
  std::unique_ptr<b2World> world_;
  std::unique_ptr<CPhysicsDebugRender> debugRender_;
  std::unique_ptr<CRunnerContactListener> listener_;
  std::unique_ptr<PhysicsContactFilter> filter_;
  std::unique_ptr<PhysicsParticleState> particles_;  // declared after world_: goes first
  PhysicsCategorySlot slots_[PHYSICS_CATEGORY_SLOTS];
  std::vector<b2Body*> deferredDestroys_;
};

struct CRoom;
// The steps per second of the game: the game speed in version-2 data, else the room's speed.
int32_t Physics_StepsPerSecond(const CRoom* room);

// The category and mask bits the engine keeps for a fixture, packed in its user data.
inline uintptr_t PhysicsFilter_Pack(uint32_t category, uint32_t mask) {
  return (static_cast<uintptr_t>(mask) << 32) | category;
}
