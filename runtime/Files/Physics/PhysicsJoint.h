// CPhysicsJoint: a joint a script made between two bodies, found by its id in one global table.
// Ids start at 1 and are never reused, across rooms too. The library has no rope joint, so a rope
// is a distance joint whose length may shrink to 0; its kind stays 10 here. Springs are set in
// frequency and damping ratio; the library takes stiffness and damping, so the script's values
// are kept here and turned into those whenever one changes.
#pragma once
#include <cstdint>

class b2Body;
class b2Joint;
class CPhysicsWorld;

// Joint kinds, the library's type numbers, and 10 for a rope.
constexpr int32_t PHYSICS_JOINT_REVOLUTE = 1;
constexpr int32_t PHYSICS_JOINT_PRISMATIC = 2;
constexpr int32_t PHYSICS_JOINT_DISTANCE = 3;
constexpr int32_t PHYSICS_JOINT_PULLEY = 4;
constexpr int32_t PHYSICS_JOINT_GEAR = 6;
constexpr int32_t PHYSICS_JOINT_WHEEL = 7;
constexpr int32_t PHYSICS_JOINT_WELD = 8;
constexpr int32_t PHYSICS_JOINT_FRICTION = 9;
constexpr int32_t PHYSICS_JOINT_ROPE = 10;

class CPhysicsJoint {
 public:
  static CPhysicsJoint* Find(int32_t id);
  // Linear search of the table.
  static CPhysicsJoint* FindByJoint(const b2Joint* joint);
  // Enters a new record with the next id.
  static CPhysicsJoint* Add(CPhysicsWorld* world, b2Joint* joint, int32_t kind, float frequency, float dampingRatio);
  // Takes the record out of the table and frees it; the library joint is left alone.
  static void Remove(CPhysicsJoint* record);
  // Removes the records of every joint on the body (the library destroys those with it) and
  // destroys the gear joints that lean on them, which the library would leave dangling.
  static void ForgetJointsOf(b2Body* body);
  // Removes the records of the world's joints (the world is going, and its joints with it).
  static void ForgetWorld(const CPhysicsWorld* world);
  static int32_t Count();

  // Revolute, prismatic and wheel joints: wakes both bodies and switches the motor.
  void EnableMotor(bool on);
  // The value of the numbered read-outs 0-24; 0 for another id or a kind it does not apply to.
  float GetValue(int32_t valueId) const;
  void SetValue(int32_t valueId, float value);

  CPhysicsWorld* world;
  b2Joint* joint;
  int32_t id;
  int32_t kind;
  float frequency;     // Hz, as the script gave it (distance, wheel, weld)
  float dampingRatio;  // likewise

 private:
  void ApplySpring();
};
