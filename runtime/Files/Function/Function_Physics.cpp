/*
 * Carries out the script calls that create a physics world, shape fixture templates, bind them to
 * instances and push, query or tune the resulting bodies. Small lookup helpers fetch the world,
 * fixture or body, report what is missing and return null, so most handlers are one guarded call.
 * The handlers share the current room's world, the fixture templates found by id and the calling
 * instance's physics object. A script needs the world first, then a fixture with a shape, then the
 * bind, since pixel sizes and binding both depend on the world.
 */
#include "runtime/Files/Function/Function_Physics.h"

#include <box2d/b2_body.h>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIterator.h"
#include "runtime/Files/Physics/PhysicsDebugRender.h"
#include "runtime/Files/Physics/PhysicsFixture_Class.h"
#include "runtime/Files/Physics/PhysicsObject.h"
#include "runtime/Files/Physics/PhysicsWorld_Class.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"

namespace {

// Used to turn script degrees into the radians that the overlap test takes.
constexpr float kPi = 3.1415927f;
constexpr const char* kNoRoom = "No room is available to create a physics world for";
constexpr const char* kNoWorld = "The current room does not have a physics world representation";
constexpr const char* kNoFixture = "The physics fixture does not exist";
constexpr const char* kNoBody = "The instance does not have an associated physics representation";

// Several handlers call this twice, first with the failure answer and later with the real one, so
// that each early return leaves a defined result.
void Answer(RValue* result, double value) { RValue_AssignReal(result, value); }

// Null covers both no current room and a room without a world. Callers that need to tell these
// apart test the room themselves, as SettingsWorld does.
CPhysicsWorld* RoomWorld() { return Run_CurrentRoom != nullptr ? Run_CurrentRoom->physicsWorld : nullptr; }

// The world, or null after the world's message.
CPhysicsWorld* NeededWorld() {
  CPhysicsWorld* world = RoomWorld();
  if (world == nullptr) Error_Report("%s", kNoWorld);
  return world;
}

// The world for the world settings: the room's message first.
CPhysicsWorld* SettingsWorld() {
  if (Run_CurrentRoom == nullptr) {
    Error_Report("%s", kNoRoom);
    return nullptr;
  }
  return NeededWorld();
}

// The index is the position of the fixture id in the argument list. An unknown id is reported
// here, so callers only need to skip their work on null.
CPhysicsFixture* NeededFixture(RValue* args, int32_t index) {
  CPhysicsFixture* fixture = CPhysicsFixture::Find(KVGI32(args, index));
  if (fixture == nullptr) Error_Report("%s", kNoFixture);
  return fixture;
}

// Self's physics object, or null after the missing-physics message.
CPhysicsObject* SelfBody(KVObjectBase* self) {
  // Three cases end in the same message: self is not an instance, it has no physics object, or
  // that object has no body. A non-null return therefore guarantees a usable body.
  CInstance* instance = Instance_FromObject(self);
  CPhysicsObject* object = instance != nullptr ? instance->physicsObject : nullptr;
  if (object == nullptr || object->body == nullptr) {
    Error_Report("%s", kNoBody);
    return nullptr;
  }
  return object;
}

// Self's body and the world it needs for the scale.
CPhysicsObject* SelfBodyInWorld(KVObjectBase* self, float* scale) {
  // The body is checked before the world, so a call that lacks both reports only the body. The
  // scale is written only on success.
  CPhysicsObject* object = SelfBody(self);
  if (object == nullptr) return nullptr;
  CPhysicsWorld* world = NeededWorld();
  if (world == nullptr) return nullptr;
  *scale = world->scale;
  return object;
}

// Calls `visit` for every instance of the target that is not destroyed, deactivated or waiting
// for deferred destruction.
template <typename Visit>
void ForEachLiveInstance(int32_t target, KVObjectBase* self, KVObjectBase* other, Visit visit) {
  InstanceIterator walk;
  // The walk ends at the first null from Current. Objects that are not instances are passed over,
  // and the visitor runs while the walk is still in progress.
  for (walk.Begin(target, self, other, false); KVObjectBase* at = walk.Current(); walk.Next()) {
    CInstance* instance = Instance_FromObject(at);
    if (instance != nullptr && instance->IsAlive()) visit(instance);
  }
}

// Binds one fixture template to each live target and answers the id of the last successful bind,
// or -1 if there was none. The offsets go to the world as given, without being scaled here.
void Bind(RValue* result, KVObjectBase* self, KVObjectBase* other, RValue* args, float offsetX, float offsetY) {
  Answer(result, -1);
  CPhysicsFixture* fixture = NeededFixture(args, 0);
  if (fixture == nullptr) return;
  // Looks the world up without NeededWorld because binding has its own message.
  CPhysicsWorld* world = RoomWorld();
  if (world == nullptr) {
    Error_Report("Cannot bind a fixture if no physics world exists for the current room");
    return;
  }
  // A failed bind does not wipe out an earlier success: ids 4, 5 and then -1 answer 5.
  int32_t last = -1;
  ForEachLiveInstance(KVGI32(args, 1), self, other, [&](CInstance* instance) {
    const int32_t id = world->BindFixture(fixture, instance, offsetX, offsetY, false);
    if (id >= 0) last = id;
  });
  Answer(result, last);
}

using PointAction = void (CPhysicsObject::*)(float, float, float, float);

// A force or impulse at a point in pixels.
void AtPoint(KVObjectBase* self, RValue* args, PointAction action) {
  // Only the point is converted to metres; the force or impulse components pass through unchanged.
  // With a scale of 0.1, x = 50 reaches the action as 5.
  float s = 1;
  CPhysicsObject* object = SelfBodyInWorld(self, &s);
  if (object != nullptr) (object->*action)(s * KVGF(args, 0), s * KVGF(args, 1), KVGF(args, 2), KVGF(args, 3));
}

using MaterialGet = float (CPhysicsObject::*)(int32_t) const;
using MaterialSet = void (CPhysicsObject::*)(int32_t, float);

// Answers -1 when self has no body. The member pointer picks the property, so the three getters
// share this lookup and its message.
void GetMaterial(RValue* result, KVObjectBase* self, RValue* args, MaterialGet get) {
  CPhysicsObject* object = SelfBody(self);
  Answer(result, object != nullptr ? (object->*get)(KVGI32(args, 0)) : -1);
}

// Answers 0 whether or not the value was applied. The value arrives already read, which lets a
// caller adjust it first, as the friction setter does.
void SetMaterial(RValue* result, KVObjectBase* self, RValue* args, MaterialSet set, float value) {
  Answer(result, 0);
  if (CPhysicsObject* object = SelfBody(self)) (object->*set)(KVGI32(args, 0), value);
}

// --- The world -------------------------------------------------------------------------------------

KV_BUILTIN(F_PhysicsWorldCreate) {
  // Calling this again in a room that already has a world keeps that world and its bodies, and
  // changes only the scale and the step rate.
  CRoom* room = Run_CurrentRoom;
  if (room == nullptr) {
    Error_Report("%s", kNoRoom);
    return;
  }
  const float scale = KVGF(args, 0);
  // Worked out before the branch because both a new world and an existing one take it.
  const int32_t speed = Physics_StepsPerSecond(room);
  if (room->physicsWorld != nullptr) {
    // Pixel sizes change meaning after this: a 10 metre body spans 100 pixels at scale 0.1 and 200
    // pixels at 0.05.
    room->physicsWorld->scale = scale;  // bodies keep their metres
    room->physicsWorld->updateSpeed = speed;
    return;
  }
  room->physicsWorld = new CPhysicsWorld(scale, speed);
}

// The gravity components are handed over as given, with no pixel scaling. Like the two settings
// below, this reports a missing room separately from a missing world.
KV_BUILTIN(F_PhysicsWorldGravity) {
  if (CPhysicsWorld* world = SettingsWorld()) world->SetGravity(KVGF(args, 0), KVGF(args, 1));
}
KV_BUILTIN(F_PhysicsWorldUpdateSpeed) {
  if (CPhysicsWorld* world = SettingsWorld()) world->updateSpeed = KVGI32(args, 0);
}
KV_BUILTIN(F_PhysicsWorldUpdateIterations) {
  if (CPhysicsWorld* world = SettingsWorld()) world->iterations = KVGI32(args, 0);
}
KV_BUILTIN(F_PhysicsWorldDrawDebug) {
  if (CPhysicsWorld* world = NeededWorld()) world->DrawDebug(KVGU32(args, 0));
}
KV_BUILTIN(F_PhysicsPauseEnable) {
  // Avoids NeededWorld so that the message can carry the function's name in front.
  CPhysicsWorld* world = RoomWorld();
  if (world == nullptr) {
    Error_Report("physics_pause_enable() %s", kNoWorld);
    return;
  }
  world->paused = KVGB(args, 0);
}

// --- Fixture templates -------------------------------------------------------------------------------

KV_BUILTIN(F_PhysicsFixtureCreate) { Answer(result, CPhysicsFixture::Create()->id); }

KV_BUILTIN(F_PhysicsFixtureSetKinematic) {
  if (CPhysicsFixture* f = NeededFixture(args, 0)) f->SetKinematic();
}
KV_BUILTIN(F_PhysicsFixtureSetAwake) {
  if (CPhysicsFixture* f = NeededFixture(args, 0)) f->awake = KVGB(args, 1);
}
KV_BUILTIN(F_PhysicsFixtureSetDensity) {
  if (CPhysicsFixture* f = NeededFixture(args, 0)) f->definition.density = KVGF(args, 1);
}
KV_BUILTIN(F_PhysicsFixtureSetRestitution) {
  if (CPhysicsFixture* f = NeededFixture(args, 0)) f->definition.restitution = KVGF(args, 1);
}
KV_BUILTIN(F_PhysicsFixtureSetFriction) {
  if (CPhysicsFixture* f = NeededFixture(args, 0)) f->SetFriction(KVGF(args, 1));
}
KV_BUILTIN(F_PhysicsFixtureSetCollisionGroup) {
  // Box2D keeps the group in 16 bits, so larger numbers wrap: 65537 becomes 1. Two fixtures
  // sharing a positive group always collide, and two sharing a negative one never do.
  if (CPhysicsFixture* f = NeededFixture(args, 0)) f->definition.filter.groupIndex = static_cast<int16_t>(KVGI32(args, 1));
}
KV_BUILTIN(F_PhysicsFixtureSetSensor) {
  if (CPhysicsFixture* f = NeededFixture(args, 0)) f->definition.isSensor = KVGB(args, 1);
}
KV_BUILTIN(F_PhysicsFixtureSetLinearDamping) {
  if (CPhysicsFixture* f = NeededFixture(args, 0)) f->linearDamping = KVGF(args, 1);
}
KV_BUILTIN(F_PhysicsFixtureSetAngularDamping) {
  if (CPhysicsFixture* f = NeededFixture(args, 0)) f->angularDamping = KVGF(args, 1);
}

// Shapes in pixels need the world's scale.
KV_BUILTIN(F_PhysicsFixtureSetCircleShape) {
  // The world is looked up only once the fixture is found, so a bad call gives one message, not
  // two. It also means a non-null world implies a non-null fixture, which is why the test below
  // checks the world alone. The other pixel shapes follow the same pattern. A radius of 32 at
  // scale 0.1 is stored as 3.2.
  CPhysicsFixture* f = NeededFixture(args, 0);
  CPhysicsWorld* world = f != nullptr ? NeededWorld() : nullptr;
  if (world != nullptr) f->SetCircleShape(world->scale * KVGF(args, 1));
}
KV_BUILTIN(F_PhysicsFixtureSetBoxShape) {
  CPhysicsFixture* f = NeededFixture(args, 0);
  CPhysicsWorld* world = f != nullptr ? NeededWorld() : nullptr;
  if (world != nullptr) f->SetBoxShape(world->scale * KVGF(args, 1), world->scale * KVGF(args, 2));
}
KV_BUILTIN(F_PhysicsFixtureSetEdgeShape) {
  CPhysicsFixture* f = NeededFixture(args, 0);
  CPhysicsWorld* world = f != nullptr ? NeededWorld() : nullptr;
  if (world == nullptr) return;
  // All four numbers are pixel coordinates, two for each end of the edge.
  const float s = world->scale;
  f->SetEdgeShape(s * KVGF(args, 1), s * KVGF(args, 2), s * KVGF(args, 3), s * KVGF(args, 4));
}
// Takes no sizes and so needs no world; the points come later through physics_fixture_add_point,
// which does need one.
KV_BUILTIN(F_PhysicsFixtureSetPolygonShape) {
  if (CPhysicsFixture* f = NeededFixture(args, 0)) f->SetPolygonShape();
}
KV_BUILTIN(F_PhysicsFixtureSetChainShape) {
  if (CPhysicsFixture* f = NeededFixture(args, 0)) f->SetChainShape(KVGB(args, 1));
}
KV_BUILTIN(F_PhysicsFixtureAddPoint) {
  CPhysicsFixture* f = NeededFixture(args, 0);
  CPhysicsWorld* world = f != nullptr ? NeededWorld() : nullptr;
  if (world == nullptr) return;
  // AddPoint gives only a yes or no, so this one message lists all the conditions and the script
  // cannot tell which of them failed.
  if (!f->AddPoint(world->scale * KVGF(args, 1), world->scale * KVGF(args, 2))) {
    Error_Report("The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points");
  }
}

KV_BUILTIN(F_PhysicsFixtureBind) { Bind(result, self, other, args, 0, 0); }
// Same as the plain bind, with the offsets taken from the third and fourth arguments in place of
// zeros.
KV_BUILTIN(F_PhysicsFixtureBindExt) { Bind(result, self, other, args, KVGF(args, 2), KVGF(args, 3)); }
KV_BUILTIN(F_PhysicsFixtureDelete) { CPhysicsFixture::Delete(KVGI32(args, 0)); }

// --- Forces, mass and debug drawing of self -------------------------------------------------------------

KV_BUILTIN(F_PhysicsApplyForce) { AtPoint(self, args, &CPhysicsObject::ApplyForce); }
// The four force and impulse handlers differ only in the member function they pass, so their
// arguments must keep the same order: x, y, then the two components.
KV_BUILTIN(F_PhysicsApplyImpulse) { AtPoint(self, args, &CPhysicsObject::ApplyImpulse); }
KV_BUILTIN(F_PhysicsApplyLocalForce) { AtPoint(self, args, &CPhysicsObject::ApplyLocalForce); }
KV_BUILTIN(F_PhysicsApplyLocalImpulse) { AtPoint(self, args, &CPhysicsObject::ApplyLocalImpulse); }
KV_BUILTIN(F_PhysicsApplyAngularImpulse) {
  float s = 1;
  if (CPhysicsObject* object = SelfBodyInWorld(self, &s)) object->AddAngularImpulse(KVGF(args, 0));
}
// Has no position to convert, so SelfBody is enough and no world is asked for.
KV_BUILTIN(F_PhysicsApplyTorque) {
  if (CPhysicsObject* object = SelfBody(self)) object->ApplyTorque(KVGF(args, 0));
}
KV_BUILTIN(F_PhysicsMassProperties) {
  float s = 1;
  if (CPhysicsObject* object = SelfBodyInWorld(self, &s)) {
    // Only the second and third arguments are pixel lengths and get scaled; the first and last
    // pass through unchanged.
    object->SetMassData(KVGF(args, 0), s * KVGF(args, 1), s * KVGF(args, 2), KVGF(args, 3));
  }
}
KV_BUILTIN(F_PhysicsDrawDebug) {
  CPhysicsWorld* world = NeededWorld();
  CInstance* instance = Instance_FromObject(self);
  // Only a missing world is reported. An instance without physics is quietly skipped, so the call
  // can sit in a draw event shared by instances that have no fixture.
  if (world == nullptr || instance == nullptr || instance->physicsObject == nullptr) return;
  // The inverse of the scale takes metres back to pixels: 0.1 metres per pixel gives 10 pixels per
  // metre.
  PhysicsObject_DrawDebug(instance->physicsObject, 1.0f / world->scale);
}

KV_BUILTIN(F_PhysicsTestOverlap) {
  // Stands as the answer when self has no body, when there is no world, or when no live target
  // matches.
  Answer(result, 0);
  CInstance* instance = Instance_FromObject(self);
  float s = 1;
  // Success here proves that self is an instance and that the room has a world, so neither is
  // tested again below.
  if (SelfBodyInWorld(self, &s) == nullptr) return;
  CPhysicsWorld* world = RoomWorld();
  // The position is converted to metres and the angle to radians: 90 degrees becomes about 1.5708.
  const float x = s * KVGF(args, 0), y = s * KVGF(args, 1), angle = KVGF(args, 2) * kPi / 180.0f;
  bool overlap = false;
  ForEachLiveInstance(KVGI32(args, 3), self, other, [&](CInstance* it) {
    // After the first hit the remaining targets are still walked, but the short circuit skips
    // their overlap tests.
    overlap = overlap || world->TestOverlap(instance, it, x, y, angle);
  });
  Answer(result, overlap ? 1 : 0);
}

KV_BUILTIN(F_PhysicsRemoveFixture) {
  Answer(result, -1);
  if (RoomWorld() == nullptr) {
    Error_Report("Cannot remove a fixture if no physics world exists for the current room");
    return;
  }
  const int32_t id = KVGI32(args, 1);
  ForEachLiveInstance(KVGI32(args, 0), self, other, [&](CInstance* instance) {
    // Each live target with a physics object overwrites the answer, so the last one visited
    // decides it: 1 if the fixture was removed from it, 0 if not. The answer stays -1 when no
    // target has physics.
    if (instance->physicsObject != nullptr) Answer(result, instance->physicsObject->RemoveFixture(id) ? 1 : 0);
  });
}

// --- Material of self's fixtures --------------------------------------------------------------------------

KV_BUILTIN(F_PhysicsGetFriction) { GetMaterial(result, self, args, &CPhysicsObject::GetFriction); }
KV_BUILTIN(F_PhysicsGetDensity) { GetMaterial(result, self, args, &CPhysicsObject::GetDensity); }
KV_BUILTIN(F_PhysicsGetRestitution) { GetMaterial(result, self, args, &CPhysicsObject::GetRestitution); }
KV_BUILTIN(F_PhysicsSetFriction) {
  const float value = KVGF(args, 1);
  // Negative friction is raised to 0, so -0.5 is stored as 0. Density and restitution below are
  // passed on unclamped.
  SetMaterial(result, self, args, &CPhysicsObject::SetFriction, value < 0 ? 0 : value);
}
KV_BUILTIN(F_PhysicsSetDensity) { SetMaterial(result, self, args, &CPhysicsObject::SetDensity, KVGF(args, 1)); }
KV_BUILTIN(F_PhysicsSetRestitution) {
  SetMaterial(result, self, args, &CPhysicsObject::SetRestitution, KVGF(args, 1));
}

// Registration order fixes the ids; the joint and particle built-ins follow these.
const BuiltinTableEntry kPhysicsBuiltins[] = {
    {"physics_world_create", F_PhysicsWorldCreate, 1},
    {"physics_world_gravity", F_PhysicsWorldGravity, 2},
    {"physics_world_update_speed", F_PhysicsWorldUpdateSpeed, 1},
    {"physics_world_update_iterations", F_PhysicsWorldUpdateIterations, 1},
    {"physics_world_draw_debug", F_PhysicsWorldDrawDebug, 1},
    {"physics_pause_enable", F_PhysicsPauseEnable, 1},
    {"physics_fixture_create", F_PhysicsFixtureCreate, 0},
    {"physics_fixture_set_kinematic", F_PhysicsFixtureSetKinematic, 1},
    {"physics_fixture_set_awake", F_PhysicsFixtureSetAwake, 2},
    {"physics_fixture_set_density", F_PhysicsFixtureSetDensity, 2},
    {"physics_fixture_set_restitution", F_PhysicsFixtureSetRestitution, 2},
    {"physics_fixture_set_friction", F_PhysicsFixtureSetFriction, 2},
    {"physics_fixture_set_collision_group", F_PhysicsFixtureSetCollisionGroup, 2},
    {"physics_fixture_set_sensor", F_PhysicsFixtureSetSensor, 2},
    {"physics_fixture_set_linear_damping", F_PhysicsFixtureSetLinearDamping, 2},
    {"physics_fixture_set_angular_damping", F_PhysicsFixtureSetAngularDamping, 2},
    {"physics_fixture_set_circle_shape", F_PhysicsFixtureSetCircleShape, 2},
    {"physics_fixture_set_box_shape", F_PhysicsFixtureSetBoxShape, 3},
    {"physics_fixture_set_edge_shape", F_PhysicsFixtureSetEdgeShape, 5},
    {"physics_fixture_set_polygon_shape", F_PhysicsFixtureSetPolygonShape, 1},
    {"physics_fixture_set_chain_shape", F_PhysicsFixtureSetChainShape, 2},
    {"physics_fixture_add_point", F_PhysicsFixtureAddPoint, 3},
    {"physics_fixture_bind", F_PhysicsFixtureBind, 2},
    {"physics_fixture_bind_ext", F_PhysicsFixtureBindExt, 4},
    {"physics_fixture_delete", F_PhysicsFixtureDelete, 1},
    {"physics_apply_force", F_PhysicsApplyForce, 4},
    {"physics_apply_impulse", F_PhysicsApplyImpulse, 4},
    {"physics_apply_angular_impulse", F_PhysicsApplyAngularImpulse, 1},
    {"physics_apply_local_force", F_PhysicsApplyLocalForce, 4},
    {"physics_apply_local_impulse", F_PhysicsApplyLocalImpulse, 4},
    {"physics_apply_torque", F_PhysicsApplyTorque, 1},
    {"physics_mass_properties", F_PhysicsMassProperties, 4},
    {"physics_draw_debug", F_PhysicsDrawDebug, 0},
    {"physics_test_overlap", F_PhysicsTestOverlap, 4},
    {"physics_remove_fixture", F_PhysicsRemoveFixture, 2},
    {"physics_get_friction", F_PhysicsGetFriction, 1},
    {"physics_get_density", F_PhysicsGetDensity, 1},
    {"physics_get_restitution", F_PhysicsGetRestitution, 1},
    {"physics_set_friction", F_PhysicsSetFriction, 2},
    {"physics_set_density", F_PhysicsSetDensity, 2},
    {"physics_set_restitution", F_PhysicsSetRestitution, 2},
};

}  // namespace

// The three calls must keep this order. Adding or moving a row in an earlier table shifts the ids
// of the rows behind it, including those of the joint and particle functions.
void Physics_RegisterFunctions() {
  Function_RegisterTable(kPhysicsBuiltins);
  Physics_RegisterJointFunctions();
  Physics_RegisterParticleFunctions();
}
