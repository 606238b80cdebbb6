/*
 * Applies changes in game units to one Box2D body and to the fixtures recorded for it, which
 * callers name by their index in `fixtures_`. Fixture values and mass data are checked before they
 * reach the library, and a refused value leaves the old one in place. Removing a fixture, moving
 * or turning the body and replacing its mass are skipped while the world is locked, because Box2D
 * does not allow them during a step. The local force and impulse calls convert to world space and
 * pass through the world versions, which act on dynamic bodies alone. After Destroy the body
 * pointer is null, so the other calls that use it must not follow.
 */
#include "runtime/Files/Physics/PhysicsObject.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Physics/PhysicsChecks.h"
#include "runtime/Files/Physics/PhysicsJoint.h"
#include "runtime/Files/Physics/PhysicsWorld_Class.h"

namespace {

constexpr float kPi = 3.1415927f;

void Wake(b2Body* body) { body->SetAwake(true); }  // sets the flag and resets the sleep time

}  // namespace

// The id is the slot the fixture lands in: with two entries present, the new one gets 2. Slots
// emptied by RemoveFixture still count, so an id never comes to mean another fixture.
int32_t CPhysicsObject::AddFixture(b2Fixture* fixture) {
  fixtures_.push_back(fixture);
  return static_cast<int32_t>(fixtures_.size() - 1);
}

// Null covers both an id out of range and a slot already emptied, so callers need one test for the
// two cases.
b2Fixture* CPhysicsObject::FindFixture(int32_t id) const {
  return id >= 0 && static_cast<size_t>(id) < fixtures_.size() ? fixtures_[id] : nullptr;
}

bool CPhysicsObject::RemoveFixture(int32_t id) {
  b2Fixture* fixture = FindFixture(id);
  if (fixture == nullptr || world->IsLocked()) return false;
  // This comes before DestroyFixture, which frees the fixture, so the pointer handed over here is
  // still valid.
  world->Contacts().ForgetFixture(fixture);
  body->DestroyFixture(fixture);
  // The slot is nulled and not erased, since erasing it would shift the ids of the fixtures after
  // it.
  fixtures_[id] = nullptr;
  return true;
}

float CPhysicsObject::GetDensity(int32_t id) const {
  const b2Fixture* f = FindFixture(id);
  return f != nullptr ? f->GetDensity() : 0;
}
float CPhysicsObject::GetFriction(int32_t id) const {
  const b2Fixture* f = FindFixture(id);
  return f != nullptr ? f->GetFriction() : 0;
}
float CPhysicsObject::GetRestitution(int32_t id) const {
  const b2Fixture* f = FindFixture(id);
  return f != nullptr ? f->GetRestitution() : 0;
}

// A value the library would refuse (or that would spread through its solver) is reported and
// the fixture keeps the one it had.
void CPhysicsObject::SetDensity(int32_t id, float value) {
  b2Fixture* f = FindFixture(id);
  if (f == nullptr || !Physics_Check(Physics_IsValidNonNegative(value), L"b2IsValid(density) && density >= 0.0f")) {
    return;
  }
  f->SetDensity(value);
  // Box2D does not update the body's mass when a density changes, so it is recomputed from the
  // fixtures here, which also replaces values given through SetMassData. In a locked world the
  // density is stored but the mass stays as it was.
  if (!world->IsLocked()) body->ResetMassData();
}
void CPhysicsObject::SetFriction(int32_t id, float value) {
  b2Fixture* f = FindFixture(id);
  if (f != nullptr && Physics_Check(Physics_IsValidNonNegative(value), L"b2IsValid(friction) && friction >= 0.0f")) {
    f->SetFriction(value);
  }
}
void CPhysicsObject::SetRestitution(int32_t id, float value) {
  b2Fixture* f = FindFixture(id);
  if (f != nullptr &&
      Physics_Check(Physics_IsValidNonNegative(value), L"b2IsValid(restitution) && restitution >= 0.0f")) {
    f->SetRestitution(value);
  }
}

void CPhysicsObject::SetLinearVelocity(float vx, float vy) {
  const float length2 = vx * vx + vy * vy;
  // A static body cannot carry a velocity, so a non-zero one first turns it kinematic. A zero
  // velocity leaves it static, and so does a locked world, where the type may not change; the
  // velocity is then dropped by the next test.
  if (length2 > 0 && body->GetType() == b2_staticBody && !world->IsLocked()) body->SetType(b2_kinematicBody);
  if (body->GetType() != b2_staticBody) body->SetLinearVelocity(b2Vec2(vx, vy));
  Wake(body);
}

void CPhysicsObject::SetAngularVelocity(float degreesPerSecond) {
  // Unlike a linear velocity, a spin does not turn a static body kinematic; it is ignored there.
  if (body->GetType() != b2_staticBody) body->SetAngularVelocity(degreesPerSecond * kPi / 180.0f);
  Wake(body);
}

void CPhysicsObject::SetPosition(float x, float y) {
  if (world->IsLocked()) return;
  body->SetTransform(b2Vec2(x, y), body->GetAngle());
  Wake(body);
}

void CPhysicsObject::SetRotation(float degrees) {
  if (world->IsLocked()) return;
  body->SetTransform(body->GetPosition(), degrees * kPi / 180.0f);
  Wake(body);
}

void CPhysicsObject::SetMassData(float mass, float centreX, float centreY, float inertia) {
  if (world->IsLocked() || body->GetType() != b2_dynamicBody) return;
  b2MassData data;
  data.mass = mass;
  data.center = b2Vec2(centreX, centreY);
  data.I = inertia;
  if (!Physics_Check(Physics_IsValid(mass) && data.center.IsValid() && Physics_IsValid(inertia),
                     L"b2IsValid(massData->mass) && massData->center.IsValid() && b2IsValid(massData->I)")) {
    return;
  }
  // The library takes a mass of zero or less as 1 and moves the inertia to the centre of mass;
  // what is left must stay above zero.
  if (inertia > 0 && !body->IsFixedRotation()) {
    // With mass 2, centre (1, 0) and inertia 5, 5 - 2 * 1 leaves 3 and passes; an inertia of 2
    // leaves 0 and is refused.
    const float m = mass > 0 ? mass : 1.0f;
    if (!Physics_Check(inertia - m * b2Dot(data.center, data.center) > 0.0f, L"m_I > 0.0f")) return;
  }
  body->SetMassData(&data);
}

// Forces and impulses move only dynamic bodies; `wake` is true, so the library wakes them.
void CPhysicsObject::ApplyForce(float px, float py, float fx, float fy) {
  if (body->GetType() == b2_dynamicBody) body->ApplyForce(b2Vec2(fx, fy), b2Vec2(px, py), true);
}
void CPhysicsObject::ApplyImpulse(float px, float py, float jx, float jy) {
  if (body->GetType() == b2_dynamicBody) body->ApplyLinearImpulse(b2Vec2(jx, jy), b2Vec2(px, py), true);
}
void CPhysicsObject::ApplyLocalForce(float px, float py, float fx, float fy) {
  // A force is a direction, so it is only rotated, while the point on the next line is rotated and
  // also moved by the body's position.
  const b2Vec2 force = body->GetWorldVector(b2Vec2(fx, fy));
  const b2Vec2 point = body->GetWorldPoint(b2Vec2(px, py));
  ApplyForce(point.x, point.y, force.x, force.y);
}
void CPhysicsObject::ApplyLocalImpulse(float px, float py, float jx, float jy) {
  const b2Vec2 impulse = body->GetWorldVector(b2Vec2(jx, jy));
  const b2Vec2 point = body->GetWorldPoint(b2Vec2(px, py));
  ApplyImpulse(point.x, point.y, impulse.x, impulse.y);
}
void CPhysicsObject::ApplyTorque(float torque) {
  if (body->GetType() == b2_dynamicBody) body->ApplyTorque(torque, true);
}
void CPhysicsObject::AddAngularImpulse(float impulse) {
  if (body->GetType() == b2_dynamicBody) body->ApplyAngularImpulse(impulse, true);
}

void CPhysicsObject::Destroy() {
  if (body != nullptr) {
    CPhysicsJoint::ForgetJointsOf(body);  // the library destroys the joints with the body
    world->DestroyBody(body);
  }
  // With the pointer cleared, a second Destroy skips the joints and the body.
  body = nullptr;
  fixtures_.clear();
}

void PhysicsObject_DestroyOf(CInstance* instance) {
  if (instance == nullptr || instance->physicsObject == nullptr) return;
  instance->physicsObject->Destroy();
  delete instance->physicsObject;
  instance->physicsObject = nullptr;
}
