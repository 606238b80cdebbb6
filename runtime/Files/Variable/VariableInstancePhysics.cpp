// The phy_ instance variables, as far as they can answer before the physics world exists: an
// instance has no physics object yet, so every read answers undefined and every write reports
// why it cannot be made (no world in the room, or no physics for the object). The physics
// subsystem replaces these with the reads and writes of the instance's body.
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Variable/VariableHandlers.h"

namespace {

bool AnswerUndefined(RValue* out) {
  RValue_InitUndefined(out);
  return true;
}

bool ReportNoBody(CInstance* self) {
  Error_Report(
      "Can not set the physics property for object \"%s\", as physics have not been enabled for "
      "this object.",
      Object_GetName(self->object_index));
  return false;
}

// A write that needs only the body.
bool WriteBody(CInstance* self) {
  if (self->physicsObject == nullptr) return ReportNoBody(self);
  return true;
}

// A write that needs the room's world and its scale: without a room nothing happens.
bool WriteScaled(CInstance* self) {
  CRoom* room = Run_CurrentRoom;
  if (room == nullptr) return true;
  if (room->physicsWorld == nullptr) {
    Error_Report("Can not set any physics properties as physics has not been in this room.");
    return false;
  }
  return WriteBody(self);
}

// A contact read: the index is checked before anything else is asked.
bool ReadContact(const char* name, int32_t index, RValue* out) {
  if (Run_CurrentRoom == nullptr) return AnswerUndefined(out);
  if (index < 0) {
    Error_Report("Invalid index passed to %s %d", name, index);
    return false;
  }
  return AnswerUndefined(out);
}

}  // namespace

#define KV_PHYSICS_BODY(name)                                                             \
  bool VarGet_##name(CInstance*, int32_t, RValue* out) { return AnswerUndefined(out); }   \
  bool VarSet_##name(CInstance* self, int32_t, const RValue*) { return WriteBody(self); }
#define KV_PHYSICS_SCALED(name)                                                           \
  bool VarGet_##name(CInstance*, int32_t, RValue* out) { return AnswerUndefined(out); }   \
  bool VarSet_##name(CInstance* self, int32_t, const RValue*) { return WriteScaled(self); }
#define KV_PHYSICS_READ(name) \
  bool VarGet_##name(CInstance*, int32_t, RValue* out) { return AnswerUndefined(out); }
#define KV_PHYSICS_CONTACT(name) \
  bool VarGet_##name(CInstance*, int32_t index, RValue* out) { return ReadContact(#name, index, out); }

KV_PHYSICS_BODY(phy_rotation)
KV_PHYSICS_BODY(phy_angular_velocity)
KV_PHYSICS_BODY(phy_angular_damping)
KV_PHYSICS_BODY(phy_linear_damping)
KV_PHYSICS_BODY(phy_bullet)
KV_PHYSICS_BODY(phy_fixed_rotation)
KV_PHYSICS_BODY(phy_active)
KV_PHYSICS_SCALED(phy_position_x)
KV_PHYSICS_SCALED(phy_position_y)
KV_PHYSICS_SCALED(phy_linear_velocity_x)
KV_PHYSICS_SCALED(phy_linear_velocity_y)
KV_PHYSICS_SCALED(phy_speed_x)
KV_PHYSICS_SCALED(phy_speed_y)
KV_PHYSICS_READ(phy_mass)
KV_PHYSICS_READ(phy_inertia)
KV_PHYSICS_READ(phy_com_x)
KV_PHYSICS_READ(phy_com_y)
KV_PHYSICS_READ(phy_speed)
KV_PHYSICS_READ(phy_dynamic)
KV_PHYSICS_READ(phy_kinematic)
KV_PHYSICS_READ(phy_sleeping)
KV_PHYSICS_READ(phy_position_xprevious)
KV_PHYSICS_READ(phy_position_yprevious)
KV_PHYSICS_CONTACT(phy_collision_x)
KV_PHYSICS_CONTACT(phy_collision_y)
KV_PHYSICS_CONTACT(phy_col_normal_x)
KV_PHYSICS_CONTACT(phy_col_normal_y)

// No contact is ever reported: 0 points.
bool VarGet_phy_collision_points(CInstance*, int32_t, RValue* out) {
  if (Run_CurrentRoom == nullptr || Run_CurrentRoom->physicsWorld == nullptr) return AnswerUndefined(out);
  RValue_FromReal(out, 0);
  return true;
}
