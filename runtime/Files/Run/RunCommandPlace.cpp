// The place and position queries: `self` moved to a spot and tested against a target (restored
// afterwards without touching the spatial index), and the instances whose shape holds a point.
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Run/RunCollisionQuery.h"
#include "runtime/Files/Run/RunCommandChange.h"

using collision_query::AreaOf;

namespace {

constexpr uint32_t kBoxFlags = INSTANCE_BBOX_STALE | INSTANCE_PRECISE_TEST;

// Moves an instance to a spot for the length of a test: position and box, then back.
class ProbeMove {
 public:
  ProbeMove(CInstance* instance, float x, float y)
      : instance_(instance),
        x_(instance->x),
        y_(instance->y),
        box_{instance->bboxLeft, instance->bboxTop, instance->bboxRight, instance->bboxBottom},
        flags_(instance->instanceFlags & kBoxFlags) {
    instance->x = x;
    instance->y = y;
    instance->Compute_BoundingBox(false);
  }
  ~ProbeMove() {
    instance_->x = x_;
    instance_->y = y_;
    instance_->bboxLeft = box_[0];
    instance_->bboxTop = box_[1];
    instance_->bboxRight = box_[2];
    instance_->bboxBottom = box_[3];
    instance_->instanceFlags = (instance_->instanceFlags & ~kBoxFlags) | flags_;
  }
  ProbeMove(const ProbeMove&) = delete;
  ProbeMove& operator=(const ProbeMove&) = delete;

  RTreeRect Area() const { return InstanceTree_RectOf(instance_); }

 private:
  CInstance* instance_;
  float x_, y_;
  float box_[4];
  uint32_t flags_;
};

CInstance* SelfInstance(KVObjectBase* self) {
  CInstance* instance = Instance_FromObject(self);
  if (instance == nullptr) Error_Report("current self is not an instance");
  return instance;
}

// The index takes in the target's instances (on the first query of an object) before `self`
// moves for the test: taken in during the test, `self` would be filed at the tested spot.
CInstance* PlaceQuery(CInstance* instance, float x, float y, int32_t target, CDS_List* list) {
  CObjectDef* object = nullptr;
  Collision_PrepareTarget(target, &object);
  ProbeMove probe(instance, x, y);
  return collision_query::Run(target, instance, list, true, probe.Area(),
                              [=](CInstance* other) { return instance->Collision_Instance(other, true); });
}

}  // namespace

CInstance* Command_InstancePlace(KVObjectBase* self, float x, float y, int32_t target, CDS_List* list) {
  CInstance* instance = SelfInstance(self);
  if (instance == nullptr) return nullptr;
  return PlaceQuery(instance, x, y, target, list);
}

CInstance* Command_InstancePosition(float x, float y, int32_t target, CDS_List* list) {
  return collision_query::Run(target, nullptr, list, true, AreaOf(x, y, x, y),
                              [=](CInstance* instance) { return instance->CollidesWithPoint(x, y, true); });
}

bool Command_PositionMeeting(float x, float y, int32_t target) {
  return Command_InstancePosition(x, y, target, nullptr) != nullptr;
}

bool Command_PlaceFree(KVObjectBase* self, float x, float y) {
  CInstance* instance = SelfInstance(self);
  if (instance == nullptr) return true;
  if (Run_CurrentRoom == nullptr) return true;
  ProbeMove probe(instance, x, y);
  auto meetsSolid = [=](CInstance* other) { return other->IsSolid() && instance->Collision_Instance(other, true); };
  if (Rollback_Active) {
    for (CInstance* at = Run_CurrentRoom->activeFirst; at != nullptr; at = at->roomNext) {
      if (at != instance && at->IsAlive() && meetsSolid(at)) return false;
    }
    return true;
  }
  // Solid instances are always held by the index.
  InstanceTree_FlushDirty();
  struct Context {
    CInstance* self;
    decltype(meetsSolid)* test;
    bool met;
  } context{instance, &meetsSolid, false};
  const RTreeRect area = probe.Area();
  const float min[2] = {area.minX, area.minY};
  const float max[2] = {area.maxX, area.maxY};
  InstanceTree_Get()->Search(
      min, max,
      [](CInstance* other, void* data) {
        auto* found = static_cast<Context*>(data);
        if (other == found->self || !other->IsAlive()) return true;
        collision_query::RefreshCandidate(other);
        found->met = (*found->test)(other);
        return !found->met;
      },
      &context);
  return !context.met;
}

bool Command_PlaceEmpty(KVObjectBase* self, float x, float y, int32_t target) {
  CInstance* instance = SelfInstance(self);
  if (instance == nullptr) return true;
  return PlaceQuery(instance, x, y, target, nullptr) == nullptr;
}

bool Command_PlaceMeeting(KVObjectBase* self, int32_t target, float x, float y) {
  CInstance* instance = SelfInstance(self);
  if (instance == nullptr) return false;
  return PlaceQuery(instance, x, y, target, nullptr) != nullptr;
}

void Command_PositionDestroy(float x, float y) {
  if (Run_CurrentRoom == nullptr) return;
  for (CInstance* at = Run_CurrentRoom->activeFirst; at != nullptr;) {
    CInstance* next = at->roomNext;  // a Destroy event may create instances, never unlink this one
    if (at->IsAlive() && at->CollidesWithPoint(x, y, true)) at->DestroyWithEvents();
    at = next;
  }
}

void Command_PositionChange(float x, float y, int32_t objectIndex, bool perform) {
  if (!Object_Exists(objectIndex)) {
    Error_Report("Asking to change into non-existing object: %d", objectIndex);
    return;
  }
  if (Run_CurrentRoom == nullptr) return;
  for (CInstance* at = Run_CurrentRoom->activeFirst; at != nullptr;) {
    CInstance* next = at->roomNext;
    if (at->IsAlive() && at->object_index != objectIndex && at->CollidesWithPoint(x, y, true)) {
      Command_InstanceChange(at, objectIndex, perform);
    }
    at = next;
  }
}
