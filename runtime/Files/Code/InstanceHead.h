// InstanceHead: what the value core reads of an instance itself, inline on its hot paths: the
// kind test, the id an error message shows, and the flag word's gone bit that the `with`
// statement tests on each instance it visits. The instance class (runtime/Files/Object/Instance.h)
// derives from it and owns every other field and the meaning of the other flags; the built-in
// variables' getters and setters are handed the head (CodeVariableBuiltIn.h).
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KVObjectBase.h"

// The flags of the word the head names: a new instance's only flag, and the gone test. The other
// bits are the instance class's (Instance.h).
constexpr uint32_t INSTANCE_DRAWN_BY_SEQUENCE = 0x1000000;
constexpr uint32_t INSTANCE_GONE = 0x100001;  // destroyed or destroy deferred

class InstanceHead : public KVObjectBase {
 public:
  using KVObjectBase::KVObjectBase;

  bool IsGone() const { return (instanceFlags & INSTANCE_GONE) != 0; }

  uint32_t instanceFlags = INSTANCE_DRAWN_BY_SEQUENCE;
  int32_t id = 0;
};

// The instance an object reference names, or null when it is not an instance.
inline InstanceHead* InstanceHead_FromObject(KVObjectBase* object) {
  return object != nullptr && object->objectKind == OBJECT_KIND_INSTANCE ? static_cast<InstanceHead*>(object)
                                                                          : nullptr;
}
