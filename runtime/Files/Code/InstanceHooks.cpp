#include "runtime/Files/Code/InstanceHooks.h"

#include "runtime/Files/Code/KVObjectBase.h"

namespace {

KVObjectBase* NoInstance(int32_t) { return nullptr; }
bool NotAnInstance(KVObjectBase*) { return false; }
int32_t NoNumber(KVObjectBase*) { return -1; }
bool NoRoom() { return false; }
bool NoObject(int32_t) { return false; }
const char* NoObjectName(int32_t) { return "<undefined>"; }
void WalkNothing(int32_t, InstanceVisitor, void*) {}

KVObjectBase* SingleTarget(int32_t target, KVObjectBase* self, KVObjectBase* other) {
  switch (target) {
    case -1:
      return self;
    case -2:
      return other;
    case -5:
      return g_GlobalObject;
    default:
      return nullptr;
  }
}

KVObjectBase* NoTarget(int32_t, KVObjectBase*, KVObjectBase*) { return nullptr; }
// Resets the reused vector to its one null slot, which drops entries of an earlier run; a pass
// walking down from count 0 meets that null at once.
int32_t GatherNothing(int32_t, std::vector<KVObjectBase*>* into) {
  into->assign(1, nullptr);
  return 0;
}

}  // namespace

// Positional: the order must match the members of InstanceHooks. Neighbours with the same
// signature, such as isAlive and isGone, could be swapped without a compile error.
InstanceHooks g_InstanceHooks = {NoInstance,   NotAnInstance, NotAnInstance,   NotAnInstance, NoNumber,
                                 NoNumber,     SingleTarget,  NoTarget,        WalkNothing,   NoRoom,
                                 NoObject,     NoObjectName,  GatherNothing};
