// Instance variables of position, motion, identity, flags, alarms, depth, layer, sequence links
// and the bounding box. Coupled values (speed and direction, the box, the spatial index) change
// only through the instance's own setters.
#include <cstring>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/InstanceRef.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Variable/VariableHandlers.h"
#include "runtime/Files/Variable/VariableRules.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"

namespace {

// A float field read back as a real, and stored from a value's number narrowed to float.
#define KV_FLOAT_FIELD(name, field)                                       \
  bool VarGet_##name(CInstance* self, int32_t, RValue* out) {             \
    return Variable_Answer(out, self->field);                             \
  }                                                                       \
  bool VarSet_##name(CInstance* self, int32_t, const RValue* value) {     \
    self->field = Variable_FloatValue(value);                             \
    return true;                                                          \
  }

#define KV_FLAG_READ(name, flag)                                  \
  bool VarGet_##name(CInstance* self, int32_t, RValue* out) {     \
    return Variable_AnswerFlag(out, (self->instanceFlags & (flag)) != 0); \
  }

void SetFlag(CInstance* self, uint32_t flag, bool on) {
  if (on) self->instanceFlags |= flag;
  else self->instanceFlags &= ~flag;
}

// The box is recomputed before an edge is read when a change left it stale.
void FreshenBox(CInstance* self) {
  if (self->instanceFlags & INSTANCE_BBOX_STALE) self->Compute_BoundingBox(true);
}

bool ObjectAsksForTracking(const CInstance* self) {
  return self->object != nullptr && (self->object->flags & (OBJECT_FLAG_COLLISION | OBJECT_FLAG_TRACKED)) != 0;
}

}  // namespace

// --- Position and motion ---------------------------------------------------------------------------

bool VarGet_x(CInstance* self, int32_t, RValue* out) { return Variable_Answer(out, self->x); }
bool VarSet_x(CInstance* self, int32_t, const RValue* value) {
  self->SetPosition(Variable_FloatValue(value), self->y);
  return true;
}
bool VarGet_y(CInstance* self, int32_t, RValue* out) { return Variable_Answer(out, self->y); }
bool VarSet_y(CInstance* self, int32_t, const RValue* value) {
  self->SetPosition(self->x, Variable_FloatValue(value));
  return true;
}

KV_FLOAT_FIELD(xprevious, xprevious)
KV_FLOAT_FIELD(yprevious, yprevious)
KV_FLOAT_FIELD(xstart, xstart)
KV_FLOAT_FIELD(ystart, ystart)
KV_FLOAT_FIELD(friction, friction)
KV_FLOAT_FIELD(gravity, gravity)
KV_FLOAT_FIELD(gravity_direction, gravity_direction)

bool VarGet_hspeed(CInstance* self, int32_t, RValue* out) { return Variable_Answer(out, self->hspeed); }
bool VarSet_hspeed(CInstance* self, int32_t, const RValue* value) {
  self->SetHSpeed(Variable_FloatValue(value));
  return true;
}
bool VarGet_vspeed(CInstance* self, int32_t, RValue* out) { return Variable_Answer(out, self->vspeed); }
bool VarSet_vspeed(CInstance* self, int32_t, const RValue* value) {
  self->SetVSpeed(Variable_FloatValue(value));
  return true;
}
bool VarGet_direction(CInstance* self, int32_t, RValue* out) {
  return Variable_Answer(out, self->direction);
}
bool VarSet_direction(CInstance* self, int32_t, const RValue* value) {
  self->SetDirection(Variable_FloatValue(value));
  return true;
}
bool VarGet_speed(CInstance* self, int32_t, RValue* out) { return Variable_Answer(out, self->speed); }
bool VarSet_speed(CInstance* self, int32_t, const RValue* value) {
  self->SetSpeed(Variable_FloatValue(value));
  return true;
}

// --- Identity and flags ------------------------------------------------------------------------------

bool VarGet_object_index(CInstance* self, int32_t, RValue* out) {
  return Variable_Answer(out, self->object_index);
}

// A ref to the instance; a plain struct standing in for self ("Object") has no id.
bool VarGet_id(CInstance* self, int32_t, RValue* out) {
  if (self->className != nullptr && std::strcmp(self->className, "Object") == 0) {
    return Variable_Answer(out, -1);
  }
  out->i64 = static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(self->id)) | RVALUE_REF_TAG);
  out->kind = KIND_REF;
  return true;
}

KV_FLAG_READ(in_collision_tree, INSTANCE_IN_TREE)
KV_FLAG_READ(managed, INSTANCE_MANAGED)
KV_FLAG_READ(in_sequence, INSTANCE_IN_SEQUENCE)
KV_FLAG_READ(visible, INSTANCE_VISIBLE)
KV_FLAG_READ(solid, INSTANCE_SOLID)
KV_FLAG_READ(persistent, INSTANCE_PERSISTENT)
KV_FLAG_READ(drawn_by_sequence, INSTANCE_DRAWN_BY_SEQUENCE)

bool VarSet_visible(CInstance* self, int32_t, const RValue* value) {
  SetFlag(self, INSTANCE_VISIBLE, Variable_InstanceSwitchValue(value));
  return true;
}
bool VarSet_persistent(CInstance* self, int32_t, const RValue* value) {
  SetFlag(self, INSTANCE_PERSISTENT, Variable_InstanceSwitchValue(value));
  return true;
}

// A solid instance must be findable by place_free: it joins the spatial index. A non-solid one
// leaves it unless something else keeps it there.
bool VarSet_solid(CInstance* self, int32_t, const RValue* value) {
  if (Variable_InstanceSwitchValue(value)) {
    self->instanceFlags |= INSTANCE_SOLID | INSTANCE_BBOX_STALE;
    self->QueueSpatialUpdate();
    return true;
  }
  self->instanceFlags &= ~INSTANCE_SOLID;
  if (!g_AllObjectsInTree && !ObjectAsksForTracking(self)) self->RemoveFromSpatialIndex();
  return true;
}

bool VarSet_drawn_by_sequence(CInstance* self, int32_t, const RValue* value) {
  BuiltinCallScope call("drawn_by_sequence", 1);
  SetFlag(self, INSTANCE_DRAWN_BY_SEQUENCE, KVGB(const_cast<RValue*>(value), 0));
  return true;
}

bool VarGet_sequence_instance(CInstance* self, int32_t, RValue* out) {
  if (self->sequenceInstance == nullptr) RValue_InitUndefined(out);
  else RValue_FromObject(out, self->sequenceInstance);
  return true;
}

// --- Alarms ----------------------------------------------------------------------------------------

bool VarGet_alarm(CInstance* self, int32_t index, RValue* out) {
  return Variable_Answer(out, self->GetAlarm(Variable_ClampIndex(index, INSTANCE_ALARM_COUNT)));
}
bool VarSet_alarm(CInstance* self, int32_t index, const RValue* value) {
  self->SetAlarm(Variable_ClampIndex(index, INSTANCE_ALARM_COUNT), Variable_TruncateValue(value));
  return true;
}

// --- Depth and layer ---------------------------------------------------------------------------------

bool VarGet_depth(CInstance* self, int32_t, RValue* out) { return Variable_Answer(out, self->depth); }
// The frame moves the instance to its new depth's layer; the setter only records the change.
bool VarSet_depth(CInstance* self, int32_t, const RValue* value) {
  const float depth = Variable_FloatValue(value);
  if (depth == self->depth) return true;
  self->depth = depth;
  Variable_DepthChangedList().AddUnique(self);
  return true;
}

// The layer the instance is on, unless the runtime made that layer for one depth.
bool VarGet_layer(CInstance* self, int32_t, RValue* out) {
  int32_t layer = -1;
  const VariableServices& services = g_VariableServices;
  if ((self->instanceFlags & INSTANCE_ON_LAYER) && Run_CurrentRoom != nullptr && services.findLayer) {
    const void* found = services.findLayer(Run_CurrentRoom, self->layerId);
    if (found != nullptr && !(services.isDepthLayer && services.isDepthLayer(found))) layer = self->layerId;
  }
  return Variable_Answer(out, layer);
}

// An unknown id leaves the instance on no layer, keeping the id.
bool VarSet_layer(CInstance* self, int32_t, const RValue* value) {
  CRoom* room = Run_CurrentRoom;
  if (room != nullptr && g_RoomHooks.removeInstance) g_RoomHooks.removeInstance(room, self);
  self->layerId = Variable_TruncateValue(value);
  if (room == nullptr || !g_VariableServices.findLayer) return true;
  void* layer = g_VariableServices.findLayer(room, self->layerId);
  if (layer != nullptr && g_RoomHooks.addInstanceToLayer) g_RoomHooks.addInstanceToLayer(room, layer, self);
  return true;
}

// --- Bounding box --------------------------------------------------------------------------------

bool VarGet_bbox_left(CInstance* self, int32_t, RValue* out) {
  FreshenBox(self);
  return Variable_Answer(out, self->bboxLeft);
}
bool VarGet_bbox_right(CInstance* self, int32_t, RValue* out) {
  FreshenBox(self);
  return Variable_Answer(out, self->bboxRight);
}
bool VarGet_bbox_top(CInstance* self, int32_t, RValue* out) {
  FreshenBox(self);
  return Variable_Answer(out, self->bboxTop);
}
bool VarGet_bbox_bottom(CInstance* self, int32_t, RValue* out) {
  FreshenBox(self);
  return Variable_Answer(out, self->bboxBottom);
}
