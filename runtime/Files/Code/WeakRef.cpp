/*
 * Builds weak reference objects whose native "ref" property hands back the target, or undefined
 * once the target is gone. WeakRef_Create points the reference and then lists it on the target,
 * and freeing undoes that listing first so the target keeps no pointer to deleted memory.
 */
#include "runtime/Files/Code/WeakRef.h"

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/Struct.h"

namespace {

// The "ref" property: the target as a struct value, or undefined once it is gone.
RValue* WeakRefGetter(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  // Indexed reads are refused with an error, and result keeps what it held.
  if (index != PROPERTY_WHOLE_VALUE) {
    Error_Report("trying to index a property which is not an array");
    return result;
  }
  KVObjectBase* target = nullptr;
  if (self != nullptr && self->objectKind == OBJECT_KIND_WEAKREF) {
    target = static_cast<CWeakRef*>(self)->target;
  }
  RValue_FreeIfRef(result);
  if (target != nullptr) {
    RValue_FromObject(result, target);
  } else {
    RValue_InitUndefined(result);
  }
  return result;
}

}  // namespace

CWeakRef::CWeakRef() : KVObjectBase(0, KIND_UNSET) {
  objectKind = OBJECT_KIND_WEAKREF;
  RegisterWithCollector();
  RValue self;
  RValue_FromObject(&self, this);
  Struct_InitPlainObject(&self);
  className = "WeakRef";
  SetMemberObject("ref", Property_Create(nullptr, WeakRefGetter, nullptr), 0);
}

void CWeakRef::SetTarget(KVObjectBase* newTarget) {
  // Setting the same target again keeps the existing listing.
  if (target != nullptr && target != newTarget) target->RemoveWeakRef(this);
  target = newTarget;
}

void CWeakRef::PreFree() {
  if (target != nullptr) {
    target->RemoveWeakRef(this);
    // With target null, a second PreFree skips the removal.
    target = nullptr;
  }
  KVObjectBase::PreFree();
}

void CWeakRef::Free(bool keepSmallMap) {
  PreFree();
  FreeMembers(keepSmallMap, nullptr);
  delete this;
}

// Unlike Free this does not run PreFree, so the target's list must have been left beforehand.
void CWeakRef::ThreadFree(bool keepSmallMap, GCDeferList* deferList) {
  FreeMembers(keepSmallMap, deferList);
  delete this;
}

CWeakRef* WeakRef_Create(KVObjectBase* target) {
  auto* ref = new CWeakRef();
  if (target != nullptr) {
    ref->SetTarget(target);
    target->AddWeakRef(ref);
  }
  return ref;
}
