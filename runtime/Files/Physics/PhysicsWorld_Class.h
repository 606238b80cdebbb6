// CPhysicsWorld: the rigid-body simulation of one room, in metres, seconds and radians. It moves
// the room's physics instances in place of their own motion, decides from the objects' collision
// pairs which of them collide (32 categories of 32-bit category and mask bits, kept here and
// applied by its own contact filter), and writes positions and angles back after each update.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class b2Body;
class b2World;
class CInstance;
class CPhysicsFixture;
class CPhysicsObject;
class PhysicsContactFilter;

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
  // One frame: path followers, removal of dead bodies, the sub-steps, write-back.
  void Update(int32_t framesPerSecond, bool anyPath);
  // Destroys a body now, or after the step when the world is stepping.
  void DestroyBody(b2Body* body);
  bool IsLocked() const;

  b2World* World() { return world_.get(); }
  const PhysicsCategorySlot& Slot(int32_t index) const { return slots_[index]; }

  int32_t updateSpeed;
  int32_t iterations = 10;
  float scale;
  bool paused = false;

 private:
  void SetUp();
  void RefreshFilters();
  void RemoveDeadBodies();
  void WriteBack();

  std::unique_ptr<b2World> world_;
  std::unique_ptr<PhysicsContactFilter> filter_;
  PhysicsCategorySlot slots_[PHYSICS_CATEGORY_SLOTS];
  std::vector<b2Body*> deferredDestroys_;
};

// The category and mask bits the engine keeps for a fixture, packed in its user data.
inline uintptr_t PhysicsFilter_Pack(uint32_t category, uint32_t mask) {
  return (static_cast<uintptr_t>(mask) << 32) | category;
}
