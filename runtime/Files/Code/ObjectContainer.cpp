/*
 * Keeps a set of objects alive by queuing its members when the collector marks the container.
 * Creation publishes the container in a global pointer that adding, removing and asking all go
 * through. Removing an object only ends this hold on it; freeing it is left to the collector.
 */
#include "runtime/Files/Code/ObjectContainer.h"

#include "runtime/Files/Code/GCState.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/Struct.h"

GCObjectContainer* g_GCObjectContainer = nullptr;
void (*g_ObjectContainerForget)() = nullptr;

GCObjectContainer::GCObjectContainer() : KVObjectBase(0, KIND_UNSET) {
  objects.Init(8);
  RegisterWithCollector();
  objectKind = OBJECT_KIND_CONTAINER;
}

bool GCObjectContainer::Mark(uint32_t* markBits, int32_t bitCount) {
  // When the base Mark returns false, the members are not queued and false is passed on.
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  objects.ForEach([](auto* cell) { GCMark_Queue(cell->value, false); });
  return true;
}

// Deletes the container itself, so it must come from new and nothing may touch it after the call.
void GCObjectContainer::Free(bool keepSmallMap) {
  PreFree();
  FreeMembers(keepSmallMap, nullptr);
  delete this;
}

void GCObjectContainer::ThreadFree(bool keepSmallMap, GCDeferList* deferList) {
  FreeMembers(keepSmallMap, deferList);
  delete this;
}

// Shared prototypes made before the container existed join it now, so that they stay alive.
GCObjectContainer* GCObjectContainer_Create() {
  // The global must be set before the two adds below, which do nothing while it is null; a
  // prototype not made yet arrives as null and is skipped.
  g_GCObjectContainer = new GCObjectContainer();
  GC_AddToObjectContainer(Method_SharedPrototypeIfMade());
  GC_AddToObjectContainer(Struct_SharedPrototypeIfMade());
  if (g_GlobalObject != nullptr) {
    g_GlobalObject->SetMemberObject("ObjectContainer", g_GCObjectContainer,
                                    RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_CONFIGURABLE |
                                        RVALUE_FLAG_WRITABLE);
  }
  return g_GCObjectContainer;
}

void GC_AddToObjectContainer(KVObjectBase* object) {
  if (g_GCObjectContainer == nullptr || object == nullptr) return;
  g_GCObjectContainer->objects.Insert(object, object);
  GC_WriteBarrier(g_GCObjectContainer, object);
}

// (An instance's physics object is destroyed by the instance layer before it leaves the set.)
void GC_RemoveFromObjectContainer(KVObjectBase* object) {
  if (g_GCObjectContainer == nullptr || object == nullptr) return;
  if (g_GCObjectContainer->objects.Remove(object)) g_GCObjectContainer->objects.Shrink();
}

bool GC_IsInObjectContainer(const KVObjectBase* object) {
  return g_GCObjectContainer != nullptr && g_GCObjectContainer->objects.Find(object) != nullptr;
}
