/*
 * Keeps a record for each scripted joint and translates between script values and Box2D joint
 * settings. Add enters a record and applies its spring; GetValue and SetValue then pick the
 * library type from the record's kind. A record points to its joint without owning it, so the two
 * have to go together: DeleteJoint drops one joint, ForgetJointsOf prepares for the loss of a body
 * and ForgetWorld for that of a world. Gear joints need extra care because they point at two other
 * joints and must be destroyed before them.
 */
#include "runtime/Files/Physics/PhysicsJoint.h"

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_friction_joint.h>
#include <box2d/b2_gear_joint.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_pulley_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_weld_joint.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/Files/Physics/PhysicsChecks.h"
#include "runtime/Files/Physics/PhysicsWorld_Class.h"

namespace {

// Converts between the script's degrees and the library's radians for revolute limits: 90 * kPi /
// 180 is about 1.571.
constexpr float kPi = 3.1415927f;

// The table owns its records: a run that ends without destroying its worlds (a runtime error
// during a room's start) still frees them with the table.
std::unordered_map<int32_t, std::unique_ptr<CPhysicsJoint>>& Table() {
  static std::unordered_map<int32_t, std::unique_ptr<CPhysicsJoint>> table;
  return table;
}
int32_t g_LastJointId = 0;

bool Contains(const std::vector<b2Joint*>& joints, const b2Joint* joint) {
  return std::find(joints.begin(), joints.end(), joint) != joints.end();
}

// Sleeping bodies are left out of the solver, so both are woken for a motor to act on them, even
// when the new setting equals the old one.
void Wake(b2Joint* joint) {
  joint->GetBodyA()->SetAwake(true);
  joint->GetBodyB()->SetAwake(true);
}

// Gear joints of the world that lean on any of `joints` and are not among them.
std::vector<b2Joint*> GearsOn(b2World* world, const std::vector<b2Joint*>& joints) {
  std::vector<b2Joint*> gears;
  for (b2Joint* j = world->GetJointList(); j != nullptr; j = j->GetNext()) {
    // The type test has to come before the cast below. Gears already in the list are skipped
    // because the caller deals with those itself.
    if (j->GetType() != e_gearJoint || Contains(joints, j)) continue;
    auto* gear = static_cast<b2GearJoint*>(j);
    if (Contains(joints, gear->GetJoint1()) || Contains(joints, gear->GetJoint2())) gears.push_back(j);
  }
  // Returned as a list so that callers destroy gears after the walk, not while following the links
  // between them. One pass is enough, since Box2D gears connect revolute and prismatic joints, not
  // other gears.
  return gears;
}

// Makes min = max = length in an order the library's clamps allow.
void SetRigidLength(b2DistanceJoint* d, float length) {
  d->SetLength(length);
  // The library raises a maximum that is below the current minimum and lowers a minimum that is
  // above the current maximum. Going from 2 to 3, setting the minimum first would leave it at 2;
  // going from 2 to 1, setting the maximum first would leave it at 2.
  if (length > d->GetMaxLength()) {
    d->SetMaxLength(length);
    d->SetMinLength(length);
  } else {
    d->SetMinLength(length);
    d->SetMaxLength(length);
  }
}

}  // namespace

CPhysicsJoint* CPhysicsJoint::Find(int32_t id) {
  auto it = Table().find(id);
  return it != Table().end() ? it->second.get() : nullptr;
}

// Serves callers that know only the library joint, such as those clearing away gears. Null means
// that no record holds this joint.
CPhysicsJoint* CPhysicsJoint::FindByJoint(const b2Joint* joint) {
  for (const auto& [id, record] : Table()) {
    if (record->joint == joint) return record.get();
  }
  return nullptr;
}

CPhysicsJoint* CPhysicsJoint::Add(CPhysicsWorld* world, b2Joint* joint, int32_t kind, float frequency,
                                  float dampingRatio) {
  // The braces fill the fields in declaration order, so reordering them in the class means
  // reordering them here.
  auto owned = std::unique_ptr<CPhysicsJoint>(new CPhysicsJoint{world, joint, ++g_LastJointId, kind, frequency, dampingRatio});
  // Taken before the move below, which leaves `owned` empty.
  CPhysicsJoint* record = owned.get();
  Table()[record->id] = std::move(owned);
  record->ApplySpring();
  return record;
}

// Frees the record, so the caller's pointer must not be used afterwards.
void CPhysicsJoint::Remove(CPhysicsJoint* record) { Table().erase(record->id); }

int32_t CPhysicsJoint::Count() { return static_cast<int32_t>(Table().size()); }

void CPhysicsJoint::ForgetJointsOf(b2Body* body) {
  std::vector<b2Joint*> attached;
  // The body must still exist here, since its own joint list is what is read.
  for (b2JointEdge* edge = body->GetJointList(); edge != nullptr; edge = edge->next) attached.push_back(edge->joint);
  if (attached.empty()) return;
  b2World* world = body->GetWorld();
  // A gear is attached to the second body of each of its two joints. When the body going away is a
  // joint's first body, its list does not name the gear, so the gear has to be found through the
  // world.
  for (b2Joint* gear : GearsOn(world, attached)) {
    if (CPhysicsJoint* record = FindByJoint(gear)) Remove(record);
    if (!world->IsLocked()) world->DestroyJoint(gear);
  }
  for (b2Joint* joint : attached) {
    if (CPhysicsJoint* record = FindByJoint(joint)) Remove(record);
  }
}

void CPhysicsJoint::ForgetWorld(const CPhysicsWorld* world) {
  for (auto it = Table().begin(); it != Table().end();) {
    if (it->second->world == world) {
      // erase hands back the next entry; stepping on from an erased iterator would be invalid.
      it = Table().erase(it);
    } else {
      ++it;
    }
  }
}

bool CPhysicsWorld::DeleteJoint(int32_t id) {
  CPhysicsJoint* record = CPhysicsJoint::Find(id);
  // Ids are shared by all worlds, so a joint belonging to another world is refused. The library
  // does not allow joints to be destroyed while the world is locked, as it is during a step and
  // its contact callbacks.
  if (record == nullptr || record->world != this || world_->IsLocked()) return false;
  // Gears go first, while the joint they point at still exists.
  for (b2Joint* gear : GearsOn(world_.get(), {record->joint})) {
    if (CPhysicsJoint* leaning = CPhysicsJoint::FindByJoint(gear)) CPhysicsJoint::Remove(leaning);
    world_->DestroyJoint(gear);
  }
  // The record supplies the joint pointer here, so it is removed only afterwards.
  world_->DestroyJoint(record->joint);
  CPhysicsJoint::Remove(record);
  return true;
}

// Frequency and damping ratio as the library's stiffness and damping. A distance joint without a
// spring holds its length rigidly; with one it springs towards it.
void CPhysicsJoint::ApplySpring() {
  float stiffness = 0, damping = 0;
  b2Body* a = joint->GetBodyA();
  b2Body* b = joint->GetBodyB();
  switch (kind) {
    case PHYSICS_JOINT_DISTANCE: {
      auto* d = static_cast<b2DistanceJoint*>(joint);
      // The helper uses the bodies' masses at this moment. Two bodies of 2 kg act as a reduced
      // mass of 1 kg, so 1 Hz gives a stiffness of about 39.5 (the square of 2 pi), and a ratio of
      // 0.5 gives a damping of about 6.28.
      if (frequency > 0) b2LinearStiffness(stiffness, damping, frequency, dampingRatio, a, b);
      d->SetStiffness(stiffness);
      d->SetDamping(damping);
      if (frequency > 0) {
        // The library lets the spring act only while the minimum length is below the maximum, so
        // the range is opened wide.
        d->SetMinLength(0);
        d->SetMaxLength(b2_maxFloat);
      } else {
        // Pins the joint at its rest length, which need not be the present distance between the
        // bodies.
        SetRigidLength(d, d->GetLength());
      }
      break;
    }
    case PHYSICS_JOINT_WHEEL:
      if (frequency > 0) b2LinearStiffness(stiffness, damping, frequency, dampingRatio, a, b);
      static_cast<b2WheelJoint*>(joint)->SetStiffness(stiffness);
      static_cast<b2WheelJoint*>(joint)->SetDamping(damping);
      break;
    case PHYSICS_JOINT_WELD:
      // A weld's spring is rotational, so this helper works from moments of inertia instead of
      // masses.
      if (frequency > 0) b2AngularStiffness(stiffness, damping, frequency, dampingRatio, a, b);
      static_cast<b2WeldJoint*>(joint)->SetStiffness(stiffness);
      static_cast<b2WeldJoint*>(joint)->SetDamping(damping);
      break;
    default:
      break;
  }
}

void CPhysicsJoint::EnableMotor(bool on) {
  switch (kind) {
    case PHYSICS_JOINT_REVOLUTE:
      Wake(joint);
      static_cast<b2RevoluteJoint*>(joint)->EnableMotor(on);
      break;
    case PHYSICS_JOINT_PRISMATIC:
      Wake(joint);
      static_cast<b2PrismaticJoint*>(joint)->EnableMotor(on);
      break;
    case PHYSICS_JOINT_WHEEL:
      Wake(joint);
      static_cast<b2WheelJoint*>(joint)->EnableMotor(on);
      break;
    default:
      break;
  }
}

float CPhysicsJoint::GetValue(int32_t valueId) const {
  // Metres per pixel: at 0.1, an anchor at 3 metres reads as 30.
  const float s = world->scale;
  // The library's reaction and motor queries take the inverse time step.
  const float inverseStep = world->updateSpeed != 0 ? 1.0f / static_cast<float>(world->updateSpeed) : 0.0f;
  // The kind decides which cast is valid. Each typed pointer is null unless the joint is of its
  // type, and the cases below test the pointers.
  auto* revolute = kind == PHYSICS_JOINT_REVOLUTE ? static_cast<b2RevoluteJoint*>(joint) : nullptr;
  auto* prismatic = kind == PHYSICS_JOINT_PRISMATIC ? static_cast<b2PrismaticJoint*>(joint) : nullptr;
  auto* wheel = kind == PHYSICS_JOINT_WHEEL ? static_cast<b2WheelJoint*>(joint) : nullptr;
  // A rope is a distance joint to the library, so both kinds share this cast; cases 15 and 22 test
  // the kind to tell them apart.
  auto* distance = kind == PHYSICS_JOINT_DISTANCE || kind == PHYSICS_JOINT_ROPE
                       ? static_cast<b2DistanceJoint*>(joint) : nullptr;
  auto* pulley = kind == PHYSICS_JOINT_PULLEY ? static_cast<b2PulleyJoint*>(joint) : nullptr;
  auto* friction = kind == PHYSICS_JOINT_FRICTION ? static_cast<b2FrictionJoint*>(joint) : nullptr;
  const bool springy = kind == PHYSICS_JOINT_DISTANCE || wheel != nullptr || kind == PHYSICS_JOINT_WELD;
  switch (valueId) {
    case 0: return joint->GetAnchorA().x / s;
    case 1: return joint->GetAnchorA().y / s;
    case 2: return joint->GetAnchorB().x / s;
    case 3: return joint->GetAnchorB().y / s;
    case 4: return joint->GetReactionForce(inverseStep).x;
    case 5: return joint->GetReactionForce(inverseStep).y;
    case 6: return joint->GetReactionTorque(inverseStep);
    case 7:
      if (revolute) return revolute->GetMotorSpeed();
      if (prismatic) return prismatic->GetMotorSpeed();
      if (wheel) return wheel->GetMotorSpeed();
      return 0;
    case 8:
      // This angle is handed back in the library's radians, while limits 19 and 20 are read in
      // degrees.
      if (revolute) return revolute->GetJointAngle();
      if (kind == PHYSICS_JOINT_WELD) return static_cast<b2WeldJoint*>(joint)->GetReferenceAngle();
      return 0;
    case 9:
      if (revolute) return revolute->GetMotorTorque(inverseStep);
      if (wheel) return wheel->GetMotorTorque(inverseStep);
      return 0;
    case 10:
      if (revolute) return revolute->GetMaxMotorTorque();
      if (wheel) return wheel->GetMaxMotorTorque();
      return 0;
    case 11:
      if (prismatic) return prismatic->GetJointTranslation() / s;
      if (wheel) return wheel->GetJointTranslation() / s;
      return 0;
    case 12:
      // Speeds are not divided by the scale, so they are in metres per second, unlike the
      // translation in case 11.
      if (prismatic) return prismatic->GetJointSpeed();
      if (wheel) return wheel->GetJointLinearSpeed();
      return 0;
    case 13: return prismatic ? prismatic->GetMotorForce(inverseStep) : 0;
    case 14: return prismatic ? prismatic->GetMaxMotorForce() : 0;
    case 15:
      if (kind == PHYSICS_JOINT_DISTANCE) return distance->GetLength() / s;
      if (pulley) return pulley->GetLengthA() / s;
      return 0;
    case 16: return pulley ? pulley->GetLengthB() / s : 0;
    // Read from the record, because the library holds only the stiffness and damping derived from
    // it.
    case 17: return springy ? dampingRatio : 0;
    case 18: return springy ? frequency : 0;
    case 19: return revolute ? revolute->GetLowerLimit() * 180.0f / kPi : 0;
    case 20: return revolute ? revolute->GetUpperLimit() * 180.0f / kPi : 0;
    case 21: return revolute ? (revolute->IsLimitEnabled() ? 1.0f : 0.0f) : 0;
    case 22: return kind == PHYSICS_JOINT_ROPE ? distance->GetMaxLength() / s : 0;
    case 23: return friction ? friction->GetMaxTorque() : 0;
    case 24: return friction ? friction->GetMaxForce() : 0;
    default: return 0;
  }
}

// Lengths are written in pixels and scaled, so that they read back as written.
void CPhysicsJoint::SetValue(int32_t valueId, float value) {
  const float s = world->scale;
  auto* revolute = kind == PHYSICS_JOINT_REVOLUTE ? static_cast<b2RevoluteJoint*>(joint) : nullptr;
  auto* prismatic = kind == PHYSICS_JOINT_PRISMATIC ? static_cast<b2PrismaticJoint*>(joint) : nullptr;
  auto* wheel = kind == PHYSICS_JOINT_WHEEL ? static_cast<b2WheelJoint*>(joint) : nullptr;
  auto* friction = kind == PHYSICS_JOINT_FRICTION ? static_cast<b2FrictionJoint*>(joint) : nullptr;
  const bool springy = kind == PHYSICS_JOINT_DISTANCE || wheel != nullptr || kind == PHYSICS_JOINT_WELD;
  // Ids without a case here, such as the anchors and reaction forces, can be read but not written
  // and end in the default.
  switch (valueId) {
    case 7:
      if (revolute == nullptr && prismatic == nullptr && wheel == nullptr) return;
      Wake(joint);
      if (revolute) revolute->SetMotorSpeed(value);
      if (prismatic) prismatic->SetMotorSpeed(value);
      if (wheel) wheel->SetMotorSpeed(value);
      return;
    case 10:
      if (revolute) revolute->SetMaxMotorTorque(value);
      if (wheel) wheel->SetMaxMotorTorque(value);
      return;
    case 14:
      if (prismatic) prismatic->SetMaxMotorForce(value);
      return;
    case 15:
      if (kind != PHYSICS_JOINT_DISTANCE) return;
      // A springy joint has its limits open, so only the rest length changes; a rigid one has to
      // move length, minimum and maximum together.
      if (frequency > 0) static_cast<b2DistanceJoint*>(joint)->SetLength(s * value);
      else SetRigidLength(static_cast<b2DistanceJoint*>(joint), s * value);
      return;
    case 17:
      if (!springy) return;
      dampingRatio = value;
      ApplySpring();
      return;
    case 18:
      if (!springy) return;
      // Passing between 0 and a positive frequency switches a distance joint between rigid and
      // springy, so ApplySpring redoes its length limits as well.
      frequency = value;
      ApplySpring();
      return;
    // Limits the wrong way round and friction maxima below zero or not a number would stop the
    // program inside the library: they are reported and left as they were.
    case 19:
      // The order of writes matters: to move limits of 0 and 45 to 90 and 120, write the upper one
      // first, since a lower limit of 90 is refused while the upper is still 45. A value that is
      // not a number fails the comparison and is refused too.
      if (revolute && Physics_Check(value * kPi / 180.0f <= revolute->GetUpperLimit(), L"lower <= upper")) {
        revolute->SetLimits(value * kPi / 180.0f, revolute->GetUpperLimit());
      }
      return;
    case 20:
      if (revolute && Physics_Check(revolute->GetLowerLimit() <= value * kPi / 180.0f, L"lower <= upper")) {
        revolute->SetLimits(revolute->GetLowerLimit(), value * kPi / 180.0f);
      }
      return;
    case 21:
      // The number serves as a flag: 1 switches the limits on, 0 switches them off, and exactly
      // 0.5 counts as off.
      if (revolute) revolute->EnableLimit(value > 0.5f);
      return;
    case 22:
      if (kind == PHYSICS_JOINT_ROPE) {
        auto* rope = static_cast<b2DistanceJoint*>(joint);
        // The maximum is what holds a rope, and it is what case 22 of GetValue reads back.
        rope->SetMaxLength(s * value);
        rope->SetLength(s * value);
      }
      return;
    case 23:
      if (friction && Physics_Check(Physics_IsValidNonNegative(value), L"b2IsValid(torque) && torque >= 0.0f")) {
        friction->SetMaxTorque(value);
      }
      return;
    case 24:
      if (friction && Physics_Check(Physics_IsValidNonNegative(value), L"b2IsValid(force) && force >= 0.0f")) {
        friction->SetMaxForce(value);
      }
      return;
    default:
      return;
  }
}
