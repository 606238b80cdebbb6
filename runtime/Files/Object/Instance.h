// CInstance: one live copy of an object in the running room, the `self` of every object event.
// It is a script object (object kind 1) whose script variables are members of the base; the
// built-in variables are its fields. This record holds, for now, the fields that variable access
// reads (id, object, flag word, position, place in the room's lists); the instance code adds the
// rest of the record with its defaults and the binding to object definitions.
//
// Invariants: ids are 100000 or more, so a target number below 100000 names an object; an
// instance is alive when none of the flags 0x100003 (destroyed, deactivated, destroy deferred) is
// set; the lookups by id also find deactivated instances and exclude only 0x100001.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KVObjectBase.h"

// InstanceFlags, the bits of the flag word.
constexpr uint32_t INSTANCE_DESTROYED = 0x1;
constexpr uint32_t INSTANCE_DEACTIVATED = 0x2;
constexpr uint32_t INSTANCE_CREATED = 0x4;
constexpr uint32_t INSTANCE_OBJECT_CHANGE_PENDING = 0x40000;
constexpr uint32_t INSTANCE_IN_DEACTIVATED_LIST = 0x80000;
constexpr uint32_t INSTANCE_DESTROY_DEFERRED = 0x100000;
constexpr uint32_t INSTANCE_DRAWN_BY_SEQUENCE = 0x1000000;
constexpr uint32_t INSTANCE_NOT_ALIVE = 0x100003;
constexpr uint32_t INSTANCE_GONE = 0x100001;  // destroyed or destroy deferred

constexpr int32_t INSTANCE_ID_BASE = 100000;

class CInstance : public KVObjectBase {
 public:
  // Registered with the collector, object kind 1. Object index -1 becomes 0 (naming no object).
  CInstance(float x, float y, int32_t id, int32_t objectIndex);

  void Free(bool keepSmallMap) override;
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override;

  bool IsAlive() const { return (instanceFlags & INSTANCE_NOT_ALIVE) == 0; }
  bool IsGone() const { return (instanceFlags & INSTANCE_GONE) != 0; }

  uint32_t instanceFlags = INSTANCE_DRAWN_BY_SEQUENCE;
  int32_t id = 0;
  int32_t object_index = 0;
  float x = 0;
  float y = 0;
  CInstance* roomNext = nullptr;  // the room's active or deactivated list
  CInstance* roomPrevious = nullptr;
};

// The instance an object reference names, or null when it is not an instance.
inline CInstance* Instance_FromObject(KVObjectBase* object) {
  return object != nullptr && object->objectKind == OBJECT_KIND_INSTANCE ? static_cast<CInstance*>(object)
                                                                          : nullptr;
}
