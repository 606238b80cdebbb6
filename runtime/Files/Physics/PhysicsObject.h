// CPhysicsObject: the link between an instance and its body in a physics world, with the fixtures
// bound to it by id (0, 1, 2 ... per instance, never reused). Lengths are metres, angles degrees
// unless named otherwise.
#pragma once
#include <cstdint>
#include <vector>

class b2Body;
class b2Fixture;
class CPhysicsWorld;

class CPhysicsObject {
 public:
  CPhysicsObject(CPhysicsWorld* world, b2Body* body) : world(world), body(body) {}

  int32_t AddFixture(b2Fixture* fixture);
  bool RemoveFixture(int32_t id);
  b2Fixture* FindFixture(int32_t id) const;
  float GetDensity(int32_t id) const;
  float GetFriction(int32_t id) const;
  float GetRestitution(int32_t id) const;
  void SetDensity(int32_t id, float value);
  void SetFriction(int32_t id, float value);
  void SetRestitution(int32_t id, float value);

  void SetLinearVelocity(float vx, float vy);
  void SetAngularVelocity(float degreesPerSecond);
  void SetPosition(float x, float y);
  void SetRotation(float degrees);
  void SetMassData(float mass, float centreX, float centreY, float inertia);

  void ApplyForce(float px, float py, float fx, float fy);
  void ApplyImpulse(float px, float py, float jx, float jy);
  void ApplyLocalForce(float px, float py, float fx, float fy);
  void ApplyLocalImpulse(float px, float py, float jx, float jy);
  void ApplyTorque(float torque);
  void AddAngularImpulse(float impulse);

  // Destroys the body in the world that holds it and forgets the fixtures; the caller frees this
  // object and clears the instance's link.
  void Destroy();

  CPhysicsWorld* world;  // the world the body lives in, kept so the body dies there
  b2Body* body;
  float offsetX = 0;  // pixels, the instance relative to the body origin in the body's frame
  float offsetY = 0;
  float previousX = 0;  // metres, before this update's steps
  float previousY = 0;
  int32_t categorySlot = -1;

 private:
  std::vector<b2Fixture*> fixtures_;  // by id; a removed or refused fixture is null
};

class CInstance;
// Destroys and frees the instance's physics object, when it has one, and clears its link.
void PhysicsObject_DestroyOf(CInstance* instance);
