#include "runtime/Files/Object/InstanceSeam.h"

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Room/Room.h"

// Run_CurrentRoom is defined by the room table (runtime/Files/Room/Room_Main.cpp).

namespace {

CRoom* g_TestRoom = nullptr;  // made on first use, never destroyed by a static destructor

CRoom& TestRoom() {
  if (g_TestRoom == nullptr) g_TestRoom = new CRoom();
  return *g_TestRoom;
}

}  // namespace

void InstanceSeam_Reset() {
  ObjectTable_Free();
  Instance_ObjectChangeList().Clear();
  Instance_ActivationChangeList().Clear();
  Instance_LayerResyncList().Clear();
  InstanceIdMap_Clear();
  // Empty lists; the instances are left to the collector, so the room must not free them.
  CRoom& room = TestRoom();
  room.activeFirst = room.activeLast = nullptr;
  room.ClearActiveInsertHints();
  room.deactivatedFirst = room.deactivatedLast = nullptr;
  room.activeCount = room.deactivatedCount = 0;
  ++room.activeVersion;
  room.persistent = false;
  Run_CurrentRoom = nullptr;
}

void InstanceSeam_DefineObject(int32_t index, const char* name, int32_t parent) {
  if (g_ObjectTable == nullptr) ObjectTable_Create();
  if (index < 0 || Object_Get(index) != nullptr) return;
  auto* object = new CObjectDef(index);
  Object_SetName(object, name);
  object->parentIndex = parent;
  g_ObjectTable->Insert(index, object);
  if (index >= g_ObjectCount) g_ObjectCount = index + 1;
  if (CObjectDef* parentObject = Object_Get(parent)) {
    object->parent = parentObject;
    parentObject->children.Insert(index, object);
  }
}

void InstanceSeam_StartRoom() { Run_CurrentRoom = &TestRoom(); }

void InstanceSeam_AddToRoom(CInstance* instance) {
  Object_AddInstance(Object_Get(instance->object_index), instance);
  TestRoom().InsertActiveByDepth(instance);
  InstanceIdMap_Add(instance);
}

// A deactivated instance leaves its object's lists; the frame relinks it when it comes back.
void InstanceSeam_Deactivate(CInstance* instance) {
  Object_RemoveInstance(Object_Get(instance->object_index), instance);
  TestRoom().UnlinkActive(instance);
  TestRoom().AppendDeactivated(instance);
  instance->instanceFlags |= INSTANCE_DEACTIVATED | INSTANCE_IN_DEACTIVATED_LIST;
}

void InstanceSeam_QueueObjectChange(CInstance* instance, int32_t objectIndex) {
  Instance_ObjectChangeList().AddUnique(instance);
  instance->instanceFlags |= INSTANCE_OBJECT_CHANGE_PENDING;
  instance->object_index = objectIndex;
  InstanceTree_NoteObjectChange(instance);
}

void InstanceSeam_QueueActivation(CInstance* instance) {
  Instance_ActivationChangeList().AddUnique(instance);
  instance->instanceFlags &= ~INSTANCE_DEACTIVATED;
}
