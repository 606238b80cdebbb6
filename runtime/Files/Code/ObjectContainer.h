// GCObjectContainer: the one set of objects that stay alive while they are in it (instances,
// shared prototypes, objects other subsystems hold outside any script value). It is a root of
// every collection: its Mark queues every object in the set. Key and value of each entry are the
// same object.
#pragma once

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Platform/HashMap.h"

class GCObjectContainer : public KVObjectBase {
 public:
  GCObjectContainer();

  bool Mark(uint32_t* markBits, int32_t bitCount) override;
  void Free(bool keepSmallMap) override;
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override;

  HashMap<KVObjectBase*, HashMapCollectorKey> objects;
};

// The runtime's container; null before loading creates it and after shutdown drops it.
extern GCObjectContainer* g_GCObjectContainer;

// Creates the container and stores it in the global object (when there is one) as the member
// "ObjectContainer".
GCObjectContainer* GCObjectContainer_Create();

// Both do nothing while there is no container.
void GC_AddToObjectContainer(KVObjectBase* object);
void GC_RemoveFromObjectContainer(KVObjectBase* object);
bool GC_IsInObjectContainer(const KVObjectBase* object);

// What another area keeps in the container and must forget when the collector drops it at
// shutdown (the instances' shared prototype): the area sets it when it adds such an object.
extern void (*g_ObjectContainerForget)();
