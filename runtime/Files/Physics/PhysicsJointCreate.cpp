// Joints made from script arguments: world points in pixels scaled to metres, angles in degrees.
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

#include "runtime/Files/Physics/PhysicsChecks.h"
#include "runtime/Files/Physics/PhysicsJoint.h"
#include "runtime/Files/Physics/PhysicsObject.h"
#include "runtime/Files/Physics/PhysicsWorld_Class.h"

namespace {

constexpr float kPi = 3.1415927f;

bool On(float flag) { return flag > 0.5f; }

}  // namespace

int32_t CPhysicsWorld::AddJoint(const b2JointDef& definition, int32_t kind, float frequency, float dampingRatio) {
  if (world_->IsLocked()) return -1;
  definition.bodyA->SetAwake(true);
  definition.bodyB->SetAwake(true);
  b2Joint* joint = world_->CreateJoint(&definition);
  if (joint == nullptr) return -1;
  return CPhysicsJoint::Add(this, joint, kind, frequency, dampingRatio)->id;
}

int32_t CPhysicsWorld::CreateJoint(int32_t kind, CPhysicsObject* first, CPhysicsObject* second, const float* v) {
  b2Body* a = first->body;
  b2Body* b = second->body;
  // The library stops the program on these rather than refusing the joint: reported, no joint.
  if (!Physics_Check(a != b, L"def->bodyA != def->bodyB")) return -1;
  if (kind == PHYSICS_JOINT_PRISMATIC && !Physics_Check(v[4] <= v[5], L"m_lowerTranslation <= m_upperTranslation")) {
    return -1;
  }
  if (kind == PHYSICS_JOINT_PULLEY && !Physics_Check(v[8] > b2_epsilon, L"ratio > b2_epsilon")) return -1;
  const float s = scale;
  switch (kind) {
    case PHYSICS_JOINT_DISTANCE: {  // x1, y1, x2, y2, collide
      b2DistanceJointDef d;
      d.Initialize(a, b, b2Vec2(s * v[0], s * v[1]), b2Vec2(s * v[2], s * v[3]));
      d.collideConnected = On(v[4]);
      return AddJoint(d, kind, 0, 0);
    }
    case PHYSICS_JOINT_ROPE: {  // x1, y1, x2, y2, max length, collide
      b2DistanceJointDef d;
      d.bodyA = a;
      d.bodyB = b;
      d.localAnchorA = a->GetLocalPoint(b2Vec2(s * v[0], s * v[1]));
      d.localAnchorB = b->GetLocalPoint(b2Vec2(s * v[2], s * v[3]));
      d.length = s * v[4];
      d.minLength = 0;
      d.maxLength = s * v[4];
      d.collideConnected = On(v[5]);
      return AddJoint(d, kind, 0, 0);
    }
    case PHYSICS_JOINT_REVOLUTE: {  // x, y, lower, upper, limit, max torque, speed, motor, collide
      b2RevoluteJointDef d;
      d.Initialize(a, b, b2Vec2(s * v[0], s * v[1]));
      d.lowerAngle = v[2] * kPi / 180.0f;
      d.upperAngle = v[3] * kPi / 180.0f;
      d.enableLimit = On(v[4]);
      d.maxMotorTorque = v[5];
      d.motorSpeed = v[6];
      d.enableMotor = On(v[7]);
      d.collideConnected = On(v[8]);
      return AddJoint(d, kind, 0, 0);
    }
    case PHYSICS_JOINT_PRISMATIC: {  // x, y, axis x, axis y, lower, upper, limit, max force, speed, motor, collide
      b2PrismaticJointDef d;
      d.Initialize(a, b, b2Vec2(s * v[0], s * v[1]), b2Vec2(v[2], v[3]));
      d.lowerTranslation = s * v[4];
      d.upperTranslation = s * v[5];
      d.enableLimit = On(v[6]);
      d.maxMotorForce = v[7];
      d.motorSpeed = v[8];
      d.enableMotor = On(v[9]);
      d.collideConnected = On(v[10]);
      return AddJoint(d, kind, 0, 0);
    }
    case PHYSICS_JOINT_PULLEY: {  // ground points, local anchors (metres), ratio, collide
      b2PulleyJointDef d;
      d.Initialize(a, b, b2Vec2(s * v[0], s * v[1]), b2Vec2(s * v[2], s * v[3]), a->GetWorldPoint(b2Vec2(v[4], v[5])),
                   b->GetWorldPoint(b2Vec2(v[6], v[7])), v[8]);
      d.collideConnected = On(v[9]);
      return AddJoint(d, kind, 0, 0);
    }
    case PHYSICS_JOINT_WHEEL: {  // x, y, axis x, axis y, motor, max torque, speed, frequency, damping ratio, collide
      b2WheelJointDef d;
      d.Initialize(a, b, b2Vec2(s * v[0], s * v[1]), b2Vec2(v[2], v[3]));
      d.enableMotor = On(v[4]);
      d.maxMotorTorque = v[5];
      d.motorSpeed = v[6];
      d.collideConnected = On(v[9]);
      return AddJoint(d, kind, v[7], v[8]);
    }
    case PHYSICS_JOINT_WELD: {  // x, y, reference angle, frequency, damping ratio, collide
      b2WeldJointDef d;
      d.Initialize(a, b, b2Vec2(s * v[0], s * v[1]));
      d.referenceAngle = -v[2] * kPi / 180.0f;
      d.collideConnected = On(v[5]);
      return AddJoint(d, kind, v[3], v[4]);
    }
    case PHYSICS_JOINT_FRICTION: {  // x, y, max force, max torque, collide
      b2FrictionJointDef d;
      d.Initialize(a, b, b2Vec2(s * v[0], s * v[1]));
      d.maxForce = v[2];
      d.maxTorque = v[3];
      d.collideConnected = On(v[4]);
      return AddJoint(d, kind, 0, 0);
    }
    default:
      return -1;
  }
}

int32_t CPhysicsWorld::CreateGearJoint(CPhysicsObject* first, CPhysicsObject* second, const CPhysicsJoint* joint1,
                                       const CPhysicsJoint* joint2, float ratio) {
  const auto turnsOrSlides = [](const CPhysicsJoint* j) {
    return j->kind == PHYSICS_JOINT_REVOLUTE || j->kind == PHYSICS_JOINT_PRISMATIC;
  };
  if (!turnsOrSlides(joint1) || !turnsOrSlides(joint2)) return -1;
  if (!Physics_Check(first->body != second->body, L"def->bodyA != def->bodyB")) return -1;
  b2GearJointDef d;
  d.bodyA = first->body;
  d.bodyB = second->body;
  d.joint1 = joint1->joint;
  d.joint2 = joint2->joint;
  d.ratio = ratio;
  d.collideConnected = false;
  return AddJoint(d, PHYSICS_JOINT_GEAR, 0, 0);
}
