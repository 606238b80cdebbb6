/*
 * Makes a method held by a time source reachable for the collector: construction registers the
 * keeper and puts it in the object container, marking it queues the method, and release undoes
 * both links while the keeper itself waits for the collector.
 */
#include "runtime/Files/Run/TimeSourceCallback.h"

#include "runtime/Files/Code/ObjectContainer.h"

TSCallback_GCProxy::TSCallback_GCProxy(KVObjectBase* method)
    : KVObjectBase(0, KIND_UNSET), method(method) {
  objectKind = OBJECT_KIND_CONTAINER;
  RegisterWithCollector();
  GC_WriteBarrier(this, method);
  GC_AddToObjectContainer(this);
}

bool TSCallback_GCProxy::Mark(uint32_t* markBits, int32_t bitCount) {
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  QueueForMark(method, false);
  return true;
}

void TSCallback_GCProxy::Free(bool keepSmallMap) {
  PreFree();
  FreeMembers(keepSmallMap, nullptr);
  delete this;
}

void TSCallback_GCProxy::ThreadFree(bool keepSmallMap, GCDeferList* deferList) {
  FreeMembers(keepSmallMap, deferList);
  delete this;
}

void TSCallback_Release(TSCallback_GCProxy* keeper) {
  if (keeper == nullptr) return;
  // The keeper stays allocated here; deletion happens in Free or ThreadFree.
  keeper->method = nullptr;
  GC_RemoveFromObjectContainer(keeper);
}
