// CPhysicsParticleSystem: liquid-like particles beside a physics world, stepped after the world
// with the same time step. Parallel buffers hold each particle's type flags, position and velocity
// (metres), colour bytes and user data (the script's category). Groups are filled from a shape
// on a lattice of the particle diameter; the particles of a group are contiguous. Each step
// removes the particles flagged as zombies, applies gravity, keeps neighbours apart with a
// pressure term found over a spatial grid, moves rigid groups as one, and stops particles at the
// world's fixtures.
#pragma once
#include <box2d/b2_math.h>

#include <cstdint>
#include <vector>

class b2Shape;
class b2World;

// Particle type flags and group flags the system itself acts on; all others pass through.
constexpr uint32_t PHYSICS_PARTICLE_ZOMBIE = 1u << 1;
constexpr uint32_t PHYSICS_PARTICLE_WALL = 1u << 2;
constexpr uint32_t PHYSICS_PARTICLE_GROUP_RIGID = 1u << 1;
constexpr uint32_t PHYSICS_PARTICLE_GROUP_CAN_BE_EMPTY = 1u << 2;

struct PhysicsParticleColour {
  uint8_t r, g, b, a;
};

struct PhysicsParticleDef {
  uint32_t flags = 0;
  b2Vec2 position{0, 0};
  b2Vec2 velocity{0, 0};
  PhysicsParticleColour colour{0, 0, 0, 0};
  int64_t userData = 0;
};

struct PhysicsParticleGroupDef {
  uint32_t flags = 0;
  uint32_t groupFlags = 0;
  b2Vec2 position{0, 0};
  float angle = 0;
  b2Vec2 linearVelocity{0, 0};
  float angularVelocity = 0;
  PhysicsParticleColour colour{0, 0, 0, 0};
  float strength = 1;
  const b2Shape* shape = nullptr;
  bool destroyAutomatically = true;
  int64_t userData = 0;
};

class CPhysicsParticleGroup {
 public:
  int32_t Count() const { return last - first; }

  int32_t first = 0;  // particles first .. last - 1
  int32_t last = 0;
  uint32_t groupFlags = 0;
  float strength = 1;
  bool destroyAutomatically = true;
  b2Transform transform;
  // Statistics (CPhysicsParticleSystem::UpdateStatistics).
  float mass = 0;
  float inertia = 0;
  b2Vec2 centre{0, 0};
  b2Vec2 linearVelocity{0, 0};
  float angularVelocity = 0;
};

class CPhysicsParticleSystem {
 public:
  explicit CPhysicsParticleSystem(b2World* world) : world_(world) {}
  ~CPhysicsParticleSystem();
  CPhysicsParticleSystem(const CPhysicsParticleSystem&) = delete;
  CPhysicsParticleSystem& operator=(const CPhysicsParticleSystem&) = delete;

  int32_t Count() const { return static_cast<int32_t>(flags.size()); }
  // The new particle's index, or -1 when the system is at its limit.
  int32_t CreateParticle(const PhysicsParticleDef& definition);
  // Fills the shape, placed at the definition's position and angle, up to the limit.
  CPhysicsParticleGroup* CreateParticleGroup(const PhysicsParticleGroupDef& definition);
  // Flags the group's particles as zombies; the group goes at the next step with them.
  void DestroyParticleGroup(CPhysicsParticleGroup* group);
  // The particles of `from` join `to` (reordered to follow its own); `from` is freed.
  void JoinParticleGroups(CPhysicsParticleGroup* to, CPhysicsParticleGroup* from);
  // Flags the particles inside the placed shape as zombies; how many.
  int32_t DestroyParticlesInShape(const b2Shape& shape, const b2Transform& transform);
  void UpdateStatistics(CPhysicsParticleGroup* group) const;
  // One step of `dt` seconds under the world's gravity.
  void Step(float dt);
  float ParticleMass() const;

  // Called for each group the system frees by itself (emptied, destroy automatically set).
  void (*groupDestroyed)(void* context, CPhysicsParticleGroup* group) = nullptr;
  void* listenerContext = nullptr;

  int32_t maxCount = 0;  // 0: no limit
  float radius = 1;      // metres
  float density = 1;
  float damping = 1;
  float gravityScale = 1;

  std::vector<uint32_t> flags;
  std::vector<b2Vec2> positions;
  std::vector<b2Vec2> velocities;
  std::vector<PhysicsParticleColour> colours;
  std::vector<int64_t> userData;
  std::vector<CPhysicsParticleGroup*> groupOf;  // null: no group

 private:
  struct Contact {
    int32_t a, b;
    b2Vec2 normal;  // from a to b
  };
  bool AtLimit() const { return maxCount > 0 && Count() >= maxCount; }
  int32_t Append(const PhysicsParticleDef& definition, CPhysicsParticleGroup* group);
  void RemoveZombies();
  void Permute(const std::vector<int32_t>& order);
  void RecomputeRanges();
  void FindContacts();
  void SolvePressure();
  void LimitVelocity(float dt);
  // Moves particles out of the world's fixtures, stopping those that would cross one this step
  // (PhysicsParticleCollide.cpp); dynamic bodies are pushed back.
  void SolveFixtures(float dt);

  b2World* world_;
  std::vector<CPhysicsParticleGroup*> groups_;
  std::vector<Contact> contacts_;
  std::vector<uint64_t> cellOrder_;  // (cell key << 32) | particle, sorted
  std::vector<b2Vec2> start_;  // positions before this step
};
