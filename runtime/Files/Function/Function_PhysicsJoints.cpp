// The joint built-ins: joints between the bodies of two instances, their motor and numbered values,
// and deletion.
#include <cstdio>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Function/Function_Physics.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIterator.h"
#include "runtime/Files/Physics/PhysicsJoint.h"
#include "runtime/Files/Physics/PhysicsObject.h"
#include "runtime/Files/Physics/PhysicsWorld_Class.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"

namespace {

constexpr const char* kNoWorld = "The current room does not have a physics world representation";
constexpr const char* kNoJoint = "A joint does not exist";

CPhysicsWorld* RoomWorld() { return Run_CurrentRoom != nullptr ? Run_CurrentRoom->physicsWorld : nullptr; }

// -1 self, -2 other, an object index its first instance, else the instance with that id.
CInstance* Physics_FindInstance(int32_t target, KVObjectBase* self, KVObjectBase* other) {
  // Takes just the first match of the walk, since a joint connects exactly two bodies even when
  // the target is an object with many instances. Null means nothing matched, or the match was not
  // an instance.
  InstanceIterator walk;
  walk.Begin(target, self, other, false);
  KVObjectBase* at = walk.Current();
  return at != nullptr ? Instance_FromObject(at) : nullptr;
}

// The two instances' physics objects, or false after the message.
bool JointBodies(KVObjectBase* self, KVObjectBase* other, RValue* args, const char* name, CPhysicsObject** first,
                 CPhysicsObject** second) {
  // Both targets are resolved before either physics object is read, and the first one that fails
  // is reported with the number the script passed. The two outs are meaningful only when this
  // returns true, since they may hold null after a failure.
  CInstance* instances[2] = {};
  for (int32_t i = 0; i < 2; ++i) {
    instances[i] = Physics_FindInstance(KVGI32(args, i), self, other);
    if (instances[i] == nullptr) {
      Error_Report("Unable to find instance: %d", KVGI32(args, i));
      return false;
    }
  }
  *first = instances[0]->physicsObject;
  *second = instances[1]->physicsObject;
  if (*first == nullptr || *second == nullptr || (*first)->body == nullptr || (*second)->body == nullptr) {
    // A missing world is the more basic reason for a missing body, so it is reported in place of
    // the message about the instance.
    if (RoomWorld() != nullptr) Error_Report("%s: An instance does not have an associated physics representation", name);
    else Error_Report("%s", kNoWorld);
    return false;
  }
  return true;
}

// The kind's arguments after the two instances, as floats (flags as numbers), then the joint.
void CreateJointOfKind(RValue* result, KVObjectBase* self, KVObjectBase* other, RValue* args, int32_t kind,
                       int32_t count, const char* name) {
  // This -1 is what the script receives on each early return below.
  RValue_AssignReal(result, -1);
  CPhysicsObject* first = nullptr;
  CPhysicsObject* second = nullptr;
  if (!JointBodies(self, other, args, name, &first, &second)) return;
  CPhysicsWorld* world = RoomWorld();
  // Still needed after JointBodies, which looks at the world only when a body is missing.
  if (world == nullptr) {
    Error_Report("%s", kNoWorld);
    return;
  }
  // Eleven slots match the largest count passed below, that of the prismatic joint. A kind with
  // more values needs a bigger array, as the loop does not check the bound. Slots beyond count
  // stay 0.
  float values[11] = {};
  // The first two arguments are the instances, so the values start at index 2: a distance joint
  // with count 5 reads arguments 2 to 6.
  for (int32_t i = 0; i < count; ++i) values[i] = KVGF(args, 2 + i);
  // The values are passed on as the script gave them; no scale is applied here.
  RValue_AssignReal(result, world->CreateJoint(kind, first, second, values));
}

// The joint id is the first argument of each built-in that uses this.
CPhysicsJoint* NeededJoint(RValue* args) {
  CPhysicsJoint* joint = CPhysicsJoint::Find(KVGI32(args, 0));
  if (joint == nullptr) Error_Report("%s", kNoJoint);
  return joint;
}

// In this and the wrappers below, the number must be the argument count of the function's table
// row less the two instances: here 7 - 2 = 5. The two have to be changed together.
KV_BUILTIN(F_PhysicsJointDistanceCreate) {
  CreateJointOfKind(result, self, other, args, PHYSICS_JOINT_DISTANCE, 5, "physics_joint_distance_create");
}
KV_BUILTIN(F_PhysicsJointRopeCreate) {
  CreateJointOfKind(result, self, other, args, PHYSICS_JOINT_ROPE, 6, "physics_rope_distance_create");
}
KV_BUILTIN(F_PhysicsJointRevoluteCreate) {
  CreateJointOfKind(result, self, other, args, PHYSICS_JOINT_REVOLUTE, 9, "physics_joint_revolute_create");
}
KV_BUILTIN(F_PhysicsJointPrismaticCreate) {
  CreateJointOfKind(result, self, other, args, PHYSICS_JOINT_PRISMATIC, 11, "physics_joint_prismatic_create");
}
KV_BUILTIN(F_PhysicsJointPulleyCreate) {
  CreateJointOfKind(result, self, other, args, PHYSICS_JOINT_PULLEY, 10, "physics_joint_pulley_create");
}
KV_BUILTIN(F_PhysicsJointWheelCreate) {
  CreateJointOfKind(result, self, other, args, PHYSICS_JOINT_WHEEL, 10, "physics_joint_wheel_create");
}
KV_BUILTIN(F_PhysicsJointWeldCreate) {
  CreateJointOfKind(result, self, other, args, PHYSICS_JOINT_WELD, 6, "physics_joint_weld_create");
}
KV_BUILTIN(F_PhysicsJointFrictionCreate) {
  CreateJointOfKind(result, self, other, args, PHYSICS_JOINT_FRICTION, 5, "physics_joint_friction_create");
}

// Does not go through CreateJointOfKind because two of its arguments are ids of existing joints,
// which must be looked up instead of being read as floats.
KV_BUILTIN(F_PhysicsJointGearCreate) {
  RValue_AssignReal(result, -1);
  CPhysicsObject* first = nullptr;
  CPhysicsObject* second = nullptr;
  if (!JointBodies(self, other, args, "physics_joint_gear_create", &first, &second)) return;
  const CPhysicsJoint* joint1 = CPhysicsJoint::Find(KVGI32(args, 2));
  const CPhysicsJoint* joint2 = CPhysicsJoint::Find(KVGI32(args, 3));
  // Both joints must already exist, so a script has to create them before the gear. One message
  // covers either being missing.
  if (joint1 == nullptr || joint2 == nullptr) {
    Error_Report("%s", kNoJoint);
    return;
  }
  CPhysicsWorld* world = RoomWorld();
  if (world == nullptr) {
    Error_Report("%s", kNoWorld);
    return;
  }
  RValue_AssignReal(result, world->CreateGearJoint(first, second, joint1, joint2, KVGF(args, 4)));
}

KV_BUILTIN(F_PhysicsJointEnableMotor) {
  if (CPhysicsJoint* joint = NeededJoint(args)) joint->EnableMotor(KVGB(args, 1));
}
// The result is assigned only when the joint is found; otherwise the handler leaves it as it came
// in.
KV_BUILTIN(F_PhysicsJointGetValue) {
  if (CPhysicsJoint* joint = NeededJoint(args)) RValue_AssignReal(result, joint->GetValue(KVGI32(args, 1)));
}
KV_BUILTIN(F_PhysicsJointSetValue) {
  if (CPhysicsJoint* joint = NeededJoint(args)) joint->SetValue(KVGI32(args, 1), KVGF(args, 2));
}
// Deletion goes through the world, not the joint, so it needs a current room with a world. The id
// is handed over without being looked up here first.
KV_BUILTIN(F_PhysicsJointDelete) {
  CPhysicsWorld* world = RoomWorld();
  if (world == nullptr) {
    Error_Report("%s", kNoWorld);
    return;
  }
  world->DeleteJoint(KVGI32(args, 0));
}

// Registered right after the rows of Function_Physics.cpp.
const BuiltinTableEntry kPhysicsJointBuiltins[] = {
    {"physics_joint_distance_create", F_PhysicsJointDistanceCreate, 7},
    {"physics_joint_rope_create", F_PhysicsJointRopeCreate, 8},
    {"physics_joint_revolute_create", F_PhysicsJointRevoluteCreate, 11},
    {"physics_joint_prismatic_create", F_PhysicsJointPrismaticCreate, 13},
    {"physics_joint_pulley_create", F_PhysicsJointPulleyCreate, 12},
    {"physics_joint_wheel_create", F_PhysicsJointWheelCreate, 12},
    {"physics_joint_gear_create", F_PhysicsJointGearCreate, 5},
    {"physics_joint_weld_create", F_PhysicsJointWeldCreate, 8},
    {"physics_joint_friction_create", F_PhysicsJointFrictionCreate, 7},
    {"physics_joint_enable_motor", F_PhysicsJointEnableMotor, 2},
    {"physics_joint_get_value", F_PhysicsJointGetValue, 2},
    {"physics_joint_set_value", F_PhysicsJointSetValue, 3},
    {"physics_joint_delete", F_PhysicsJointDelete, 1},
};

}  // namespace

// Called from Physics_RegisterFunctions between its own table and the particle rows. Calling it
// elsewhere would give these functions different ids.
void Physics_RegisterJointFunctions() { Function_RegisterTable(kPhysicsJointBuiltins); }
