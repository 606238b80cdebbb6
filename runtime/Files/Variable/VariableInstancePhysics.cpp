// The phy_ instance variables: the instance's body read and steered in room units (pixels,
// degrees, steps) and converted to the world's (metres, radians, seconds) with the room world's
// scale s and the steps per second f. Readers answer undefined without the body (or, for those
// that need the scale, without a room or world); writers report why they cannot act.
#include <box2d/b2_body.h>

#include <cmath>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Physics/PhysicsChecks.h"
#include "runtime/Files/Physics/PhysicsObject.h"
#include "runtime/Files/Physics/PhysicsWorld_Class.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Variable/VariableHandlers.h"
#include "runtime/Files/Variable/VariableRules.h"

namespace {

constexpr float kPi = 3.1415927f;

// Returns true because a read without a body counts as answered, with undefined as its value;
// writers return false in that case.
bool AnswerUndefined(RValue* out) {
  RValue_InitUndefined(out);
  return true;
}

// Null both without a room and in a room without physics; readers treat the two alike.
CPhysicsWorld* RoomWorld() { return Run_CurrentRoom != nullptr ? Run_CurrentRoom->physicsWorld : nullptr; }

// Two steps can be missing, the physics object or its body, and both give null. A body from here
// therefore also proves that self->physicsObject is not null, which later code relies on.
b2Body* BodyOf(const CInstance* self) {
  return self->physicsObject != nullptr ? self->physicsObject->body : nullptr;
}

bool ReportNoBody(CInstance* self) {
  const char* name = Object_GetName(self->object_index);
  // The name may be null, and a null must not reach a %s, so a placeholder is printed in its
  // place.
  Error_Report(
      "Can not set the physics property for object \"%s\", as physics have not been enabled for "
      "this object.",
      name != nullptr ? name : "<undefined>");
  return false;
}

// A write that needs only the body.
b2Body* WritableBody(CInstance* self) {
  b2Body* body = BodyOf(self);
  if (body == nullptr) ReportNoBody(self);
  return body;
}

// A write that needs only the body: `apply` gets the body and the physics object.
template <typename Apply>
bool WriteToBody(CInstance* self, Apply apply) {
  // The error has already been reported when this is null, so the caller only passes on false.
  b2Body* body = WritableBody(self);
  if (body == nullptr) return false;
  // Runs before the function returns, so the lambdas may hold the caller's value pointer. Their
  // result is not asked for: a write that the lambda itself turns down still ends in true.
  apply(body, self->physicsObject);
  return true;
}

// A write that needs the room's world for its scale. `done` is set when there is no room: the
// write then succeeds without doing anything.
b2Body* WritableScaledBody(CInstance* self, float* scale, bool* done) {
  *done = false;
  CRoom* room = Run_CurrentRoom;
  // The order of the checks decides the outcome: no room is a quiet success, a room without a
  // world is an error about the room, and only then is the instance's own body looked at.
  if (room == nullptr) {
    *done = true;
    return nullptr;
  }
  if (room->physicsWorld == nullptr) {
    Error_Report("Can not set any physics properties as physics has not been in this room.");
    return nullptr;
  }
  *scale = room->physicsWorld->scale;
  // The scale is filled in before the body is known, so callers must test the returned body and
  // not the scale.
  return WritableBody(self);
}

// A read that needs the body and the scale.
const b2Body* ScaledBody(const CInstance* self, float* scale) {
  // Unlike WritableScaledBody this reports nothing, and it leaves the scale untouched when there
  // is no world.
  const CPhysicsWorld* world = RoomWorld();
  if (world == nullptr) return nullptr;
  *scale = world->scale;
  return BodyOf(self);
}

// The reader is a plain function pointer, so the lambdas passed here cannot capture; what they
// need has to come in as a parameter.
bool AnswerBody(const CInstance* self, RValue* out, double (*read)(const b2Body*)) {
  const b2Body* body = BodyOf(self);
  return body != nullptr ? Variable_Answer(out, read(body)) : AnswerUndefined(out);
}

// The instance is handed to the reader along with the body because some values, such as the
// previous position, are kept on the physics object.
bool AnswerScaled(const CInstance* self, RValue* out, double (*read)(const CInstance*, const b2Body*, float)) {
  // Only a starting value: the reader runs only with a body, and by then the world's scale has
  // replaced it.
  float s = 1;
  const b2Body* body = ScaledBody(self, &s);
  return body != nullptr ? Variable_Answer(out, read(self, body, s)) : AnswerUndefined(out);
}

// In these accessors it is called only once a scaled body has been found, which means that a
// current room exists.
float StepsPerSecond() { return static_cast<float>(Physics_StepsPerSecond(Run_CurrentRoom)); }

// Linear velocity writes: one component in metres per second, the other kept.
bool WriteVelocity(CInstance* self, const RValue* value, bool vertical, bool perStep) {
  float s = 1;
  bool done = false;
  b2Body* body = WritableScaledBody(self, &s, &done);
  // Null has two meanings that done tells apart: true when there is no room, so the script goes
  // on, and false after a reported error.
  if (body == nullptr) return done;
  float v = Variable_FloatValue(value) * s;
  // Per-step speeds need the second factor. With s = 0.1 and f = 60, writing 5 to phy_speed_x
  // gives 5 x 0.1 x 60 = 30 metres per second, while writing 5 to phy_linear_velocity_x gives 0.5.
  if (perStep) v *= StepsPerSecond();
  // The setter below takes both components, so the one not being written is read from the body
  // first and passed back unchanged.
  const b2Vec2 current = body->GetLinearVelocity();
  self->physicsObject->SetLinearVelocity(vertical ? current.x : v, vertical ? v : current.y);
  return true;
}

bool WritePosition(CInstance* self, const RValue* value, bool vertical) {
  float s = 1;
  bool done = false;
  b2Body* body = WritableScaledBody(self, &s, &done);
  if (body == nullptr) return done;
  // From pixels to metres: 200 with a scale of 0.1 becomes 20. The other coordinate is taken from
  // the body, already in metres, and must not be scaled again.
  const float p = Variable_FloatValue(value) * s;
  const b2Vec2 current = body->GetPosition();
  self->physicsObject->SetPosition(vertical ? current.x : p, vertical ? p : current.y);
  return true;
}

// The contact reads: the index is checked before the world is asked; without a contact of this
// instance the caller's value stays as it was.
enum class ContactRead { PointX, PointY, NormalX, NormalY };

bool ReadContact(const CInstance* self, const char* name, int32_t index, RValue* out, ContactRead what) {
  if (Run_CurrentRoom == nullptr) return AnswerUndefined(out);
  // A plain access without brackets reads the first contact point. This has to come before the
  // negative test, or the marker could be taken for an invalid index.
  if (index == ARRAY_NO_INDEX) index = 0;
  if (index < 0) {
    Error_Report("Invalid index passed to %s %d", name, index);
    return false;
  }
  const CPhysicsWorld* world = RoomWorld();
  if (world == nullptr) return AnswerUndefined(out);
  float x = 0, y = 0;
  const bool point = what == ContactRead::PointX || what == ContactRead::PointY;
  // Points and normals come from separate queries that both fill x and y, so one flag picks the
  // query and the component is picked afterwards.
  const bool found = point ? world->CollisionPoint(self, index, &x, &y) : world->CollisionNormal(self, index, &x, &y);
  // Counts as success although out was not written, so a caller that needs a defined value must
  // set one beforehand.
  if (!found) return true;
  // The component is passed on as the world delivered it; no scale is applied at this level.
  return Variable_Answer(out, what == ContactRead::PointX || what == ContactRead::NormalX ? x : y);
}

}  // namespace

// --- Read-write, the body alone ------------------------------------------------------------------

bool VarGet_phy_rotation(CInstance* self, int32_t, RValue* out) {
  // From radians to degrees: an angle of kPi / 2 answers 90.
  return AnswerBody(self, out, [](const b2Body* b) { return double(b->GetAngle() * 180.0f / kPi); });
}
bool VarSet_phy_rotation(CInstance* self, int32_t, const RValue* value) {
  return WriteToBody(self, [value](b2Body*, CPhysicsObject* o) {
    // The value is handed over in degrees as the script gave it; no conversion happens here,
    // unlike in the getter.
    o->SetRotation(Variable_FloatValue(value));
  });
}

bool VarGet_phy_angular_velocity(CInstance* self, int32_t, RValue* out) {
  return AnswerBody(self, out, [](const b2Body* b) { return double(b->GetAngularVelocity() * 180.0f / kPi); });
}
bool VarSet_phy_angular_velocity(CInstance* self, int32_t, const RValue* value) {
  return WriteToBody(self, [value](b2Body*, CPhysicsObject* o) {
    o->SetAngularVelocity(Variable_FloatValue(value));
  });
}

bool VarGet_phy_angular_damping(CInstance* self, int32_t, RValue* out) {
  return AnswerBody(self, out, [](const b2Body* b) { return double(b->GetAngularDamping()); });
}
bool VarSet_phy_angular_damping(CInstance* self, int32_t, const RValue* value) {
  return WriteToBody(self, [value](b2Body* b, CPhysicsObject*) {
    const float damping = Variable_FloatValue(value);
    // When the check answers false the old damping stays in place. The setter still returns true,
    // so the script is not stopped by the refused value.
    if (Physics_Check(Physics_IsValidNonNegative(damping), L"b2IsValid(angularDamping) && angularDamping >= 0.0f")) {
      b->SetAngularDamping(damping);
    }
  });
}

bool VarGet_phy_linear_damping(CInstance* self, int32_t, RValue* out) {
  return AnswerBody(self, out, [](const b2Body* b) { return double(b->GetLinearDamping()); });
}
bool VarSet_phy_linear_damping(CInstance* self, int32_t, const RValue* value) {
  return WriteToBody(self, [value](b2Body* b, CPhysicsObject*) {
    const float damping = Variable_FloatValue(value);
    // Same handling as for angular damping: a refused value changes nothing and the write counts
    // as done.
    if (Physics_Check(Physics_IsValidNonNegative(damping), L"b2IsValid(linearDamping) && linearDamping >= 0.0f")) {
      b->SetLinearDamping(damping);
    }
  });
}

bool VarGet_phy_bullet(CInstance* self, int32_t, RValue* out) {
  return AnswerBody(self, out, [](const b2Body* b) { return b->IsBullet() ? 1.0 : 0.0; });
}
bool VarSet_phy_bullet(CInstance* self, int32_t, const RValue* value) {
  return WriteToBody(self, [value](b2Body* b, CPhysicsObject*) {
    // Switches are compared with 0.5: 1 and 0.6 turn it on, while 0.5 itself, 0 and NaN turn it
    // off. Fixed rotation and activity use the same limit.
    b->SetBullet(Variable_Number(value) > 0.5);
  });
}

// The library refuses to switch a body's rotation or activity while the world steps.
bool VarGet_phy_fixed_rotation(CInstance* self, int32_t, RValue* out) {
  return AnswerBody(self, out, [](const b2Body* b) { return b->IsFixedRotation() ? 1.0 : 0.0; });
}
bool VarSet_phy_fixed_rotation(CInstance* self, int32_t, const RValue* value) {
  return WriteToBody(self, [value](b2Body* b, CPhysicsObject* o) {
    // During a step the write is dropped, not put off until later: the setter returns true and the
    // old state remains, so a script that needs the change must write it again.
    if (!o->world->IsLocked()) b->SetFixedRotation(Variable_Number(value) > 0.5);
  });
}

bool VarGet_phy_active(CInstance* self, int32_t, RValue* out) {
  return AnswerBody(self, out, [](const b2Body* b) { return b->IsEnabled() ? 1.0 : 0.0; });
}
bool VarSet_phy_active(CInstance* self, int32_t, const RValue* value) {
  return WriteToBody(self, [value](b2Body* b, CPhysicsObject* o) {
    // The body must not be enabled or disabled in the middle of a step, since that adds or removes
    // its collision proxies and contacts while the world is working with them.
    if (!o->world->IsLocked()) b->SetEnabled(Variable_Number(value) > 0.5);
  });
}

// --- Read-write, with the scale -------------------------------------------------------------------

bool VarGet_phy_position_x(CInstance* self, int32_t, RValue* out) {
  // The reverse of WritePosition: 20 metres with a scale of 0.1 answer 200 pixels.
  return AnswerScaled(self, out, [](const CInstance*, const b2Body* b, float s) { return double(b->GetPosition().x / s); });
}
// The flag names the axis: false writes x, true writes y.
bool VarSet_phy_position_x(CInstance* self, int32_t, const RValue* value) { return WritePosition(self, value, false); }
bool VarGet_phy_position_y(CInstance* self, int32_t, RValue* out) {
  return AnswerScaled(self, out, [](const CInstance*, const b2Body* b, float s) { return double(b->GetPosition().y / s); });
}
bool VarSet_phy_position_y(CInstance* self, int32_t, const RValue* value) { return WritePosition(self, value, true); }

bool VarGet_phy_linear_velocity_x(CInstance* self, int32_t, RValue* out) {
  return AnswerScaled(self, out,
                      [](const CInstance*, const b2Body* b, float s) { return double(b->GetLinearVelocity().x / s); });
}
bool VarSet_phy_linear_velocity_x(CInstance* self, int32_t, const RValue* value) {
  // The two flags are the axis and the unit: the first false means x, the second false means
  // pixels per second and not pixels per step.
  return WriteVelocity(self, value, false, false);
}
bool VarGet_phy_linear_velocity_y(CInstance* self, int32_t, RValue* out) {
  return AnswerScaled(self, out,
                      [](const CInstance*, const b2Body* b, float s) { return double(b->GetLinearVelocity().y / s); });
}
bool VarSet_phy_linear_velocity_y(CInstance* self, int32_t, const RValue* value) {
  return WriteVelocity(self, value, true, false);
}

bool VarGet_phy_speed_x(CInstance* self, int32_t, RValue* out) {
  return AnswerScaled(self, out, [](const CInstance*, const b2Body* b, float s) {
    // Undoes both factors of WriteVelocity: 30 metres per second / 0.1 / 60 gives 5 pixels per
    // step. The write and the read have to use the same steps per second, or a value would not
    // come back as written.
    return double(b->GetLinearVelocity().x / s / StepsPerSecond());
  });
}
bool VarSet_phy_speed_x(CInstance* self, int32_t, const RValue* value) { return WriteVelocity(self, value, false, true); }
bool VarGet_phy_speed_y(CInstance* self, int32_t, RValue* out) {
  return AnswerScaled(self, out, [](const CInstance*, const b2Body* b, float s) {
    return double(b->GetLinearVelocity().y / s / StepsPerSecond());
  });
}
bool VarSet_phy_speed_y(CInstance* self, int32_t, const RValue* value) { return WriteVelocity(self, value, true, true); }

// --- Read-only -------------------------------------------------------------------------------------

bool VarGet_phy_speed(CInstance* self, int32_t, RValue* out) {
  return AnswerScaled(self, out, [](const CInstance*, const b2Body* b, float s) {
    const float f = StepsPerSecond();
    // Both components are converted before the length is taken, so the result is in pixels per
    // step: 3 and 4 answer 5. It is a magnitude and never negative, so the direction has to be
    // read from phy_speed_x and phy_speed_y.
    const float vx = b->GetLinearVelocity().x / s / f, vy = b->GetLinearVelocity().y / s / f;
    return double(std::sqrt(vx * vx + vy * vy));
  });
}
bool VarGet_phy_com_x(CInstance* self, int32_t, RValue* out) {
  // The centre of mass in room pixels. It matches phy_position_x only when the centre lies on the
  // body's origin; otherwise it moves around that origin as the body turns.
  return AnswerScaled(self, out, [](const CInstance*, const b2Body* b, float s) { return double(b->GetWorldCenter().x / s); });
}
bool VarGet_phy_com_y(CInstance* self, int32_t, RValue* out) {
  return AnswerScaled(self, out, [](const CInstance*, const b2Body* b, float s) { return double(b->GetWorldCenter().y / s); });
}
bool VarGet_phy_position_xprevious(CInstance* self, int32_t, RValue* out) {
  // Read from the physics object, which holds the value in world units, hence the division by s.
  // The object needs no null test here, because AnswerScaled calls the reader only when BodyOf
  // found a body through it.
  return AnswerScaled(self, out,
                      [](const CInstance* i, const b2Body*, float s) { return double(i->physicsObject->previousX / s); });
}
bool VarGet_phy_position_yprevious(CInstance* self, int32_t, RValue* out) {
  return AnswerScaled(self, out,
                      [](const CInstance* i, const b2Body*, float s) { return double(i->physicsObject->previousY / s); });
}
bool VarGet_phy_mass(CInstance* self, int32_t, RValue* out) {
  // Answered in the library's own unit without the room scale, so it works through AnswerBody and
  // needs only the body.
  return AnswerBody(self, out, [](const b2Body* b) { return double(b->GetMass()); });
}
// The inertia about the centre of mass plus mass x |local centre|^2: the library's inertia about
// the body origin.
bool VarGet_phy_inertia(CInstance* self, int32_t, RValue* out) {
  return AnswerBody(self, out, [](const b2Body* b) { return double(b->GetInertia()); });
}
bool VarGet_phy_dynamic(CInstance* self, int32_t, RValue* out) {
  // A static body answers 0 here and for phy_kinematic as well, so two zeros together mean static.
  return AnswerBody(self, out, [](const b2Body* b) { return b->GetType() == b2_dynamicBody ? 1.0 : 0.0; });
}
bool VarGet_phy_kinematic(CInstance* self, int32_t, RValue* out) {
  return AnswerBody(self, out, [](const b2Body* b) { return b->GetType() == b2_kinematicBody ? 1.0 : 0.0; });
}
bool VarGet_phy_sleeping(CInstance* self, int32_t, RValue* out) {
  // Inverted on purpose of the name: the library tells whether the body is awake, so an awake body
  // answers 0.
  return AnswerBody(self, out, [](const b2Body* b) { return b->IsAwake() ? 0.0 : 1.0; });
}

// --- The contact of the collision event that runs ----------------------------------------------------

bool VarGet_phy_collision_points(CInstance* self, int32_t, RValue* out) {
  const CPhysicsWorld* world = RoomWorld();
  if (world == nullptr) return AnswerUndefined(out);
  // Needs a world but no body check of its own; the instance is passed on so that the count is the
  // one for this instance.
  return Variable_Answer(out, world->CollisionPointCount(self));
}
bool VarGet_phy_collision_x(CInstance* self, int32_t index, RValue* out) {
  // The name serves only the error text for a negative index; the last argument decides which
  // query runs and which component is answered.
  return ReadContact(self, "phy_collision_x", index, out, ContactRead::PointX);
}
bool VarGet_phy_collision_y(CInstance* self, int32_t index, RValue* out) {
  return ReadContact(self, "phy_collision_y", index, out, ContactRead::PointY);
}
bool VarGet_phy_col_normal_x(CInstance* self, int32_t index, RValue* out) {
  // Takes the same index rules as the points: without brackets it reads index 0, and a negative
  // index is reported and fails.
  return ReadContact(self, "phy_col_normal_x", index, out, ContactRead::NormalX);
}
bool VarGet_phy_col_normal_y(CInstance* self, int32_t index, RValue* out) {
  return ReadContact(self, "phy_col_normal_y", index, out, ContactRead::NormalY);
}
