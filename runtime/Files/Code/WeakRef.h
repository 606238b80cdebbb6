// CWeakRef: a reference that does not keep its target alive.
//
// Invariants: a weak reference is unset (no target yet), pointing (target set and listed exactly
// once in the target's weakRefs) or cleared (target null). It is cleared exactly when its
// target's PreFree runs, before the target's memory goes. The target's Mark queues its weak
// references, so a weak reference lives at least as long as its target; the weak reference never
// marks its target.
#pragma once

#include "runtime/Files/Code/KVObjectBase.h"

class CWeakRef : public KVObjectBase {
 public:
  // A plain struct of class "WeakRef" with the member "ref" (a native property that reads the
  // target), registered with the collector; no target yet.
  CWeakRef();

  // Points the reference at newTarget, leaving the old target's list first. The caller then
  // lists it on the new target (KVObjectBase::AddWeakRef).
  void SetTarget(KVObjectBase* newTarget);

  void Free(bool keepSmallMap) override;
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override;
  // Leaves the target's list, clears the target, then clears the weak references to itself.
  void PreFree() override;

  KVObjectBase* target = nullptr;
};

// A new weak reference to target (listed on it); a null target gives a cleared reference.
CWeakRef* WeakRef_Create(KVObjectBase* target);
