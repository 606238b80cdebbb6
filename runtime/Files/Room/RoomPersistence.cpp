// The carried-instance list, and how a persistent room is stored when it is left and taken up
// again when it is entered.
#include "runtime/Files/Room/RoomPersistence.h"

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The instances a stored room takes out of their objects and the id map (and back in).
constexpr uint32_t kStaysLinked = INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_PERSISTENT;

RoomCarriedInstance* g_Carried = nullptr;
int32_t g_CarriedCount = 0;
int32_t g_CarriedCapacity = 0;

bool InList(const CInstance* first, const CInstance* instance) {
  for (const CInstance* at = first; at != nullptr; at = at->roomNext) {
    if (at == instance) return true;
  }
  return false;
}

}  // namespace

void Room_CarryInstance(CInstance* instance, const char* layerName) {
  for (int32_t i = 0; i < g_CarriedCount; ++i) {
    if (g_Carried[i].instance == instance) return;
  }
  if (g_CarriedCount == g_CarriedCapacity) {
    g_CarriedCapacity = g_CarriedCapacity == 0 ? 8 : g_CarriedCapacity * 2;
    g_Carried = static_cast<RoomCarriedInstance*>(
        KV_REALLOC(g_Carried, sizeof(RoomCarriedInstance) * static_cast<size_t>(g_CarriedCapacity)));
  }
  g_Carried[g_CarriedCount++] = RoomCarriedInstance{instance, Wad_CopyText(layerName)};
}

int32_t Room_CarriedCount() { return g_CarriedCount; }

const RoomCarriedInstance& Room_CarriedAt(int32_t index) { return g_Carried[index]; }

bool Room_IsCarriedId(int32_t id) {
  for (int32_t i = 0; i < g_CarriedCount; ++i) {
    if (g_Carried[i].instance->id == id) return true;
  }
  return false;
}

void Room_ClearCarried() {
  for (int32_t i = 0; i < g_CarriedCount; ++i) KV_FREE(g_Carried[i].layerName);
  KV_FREE(g_Carried);
  g_Carried = nullptr;
  g_CarriedCount = 0;
  g_CarriedCapacity = 0;
}

void Room_TakeCarriedInstancesOff(CRoom* room) {
  for (int32_t i = 0; i < g_CarriedCount; ++i) {
    CInstance* instance = g_Carried[i].instance;
    if (InList(room->activeFirst, instance) || InList(room->deactivatedFirst, instance)) {
      room->RemoveInstanceKeepObject(instance);
    }
  }
}

void CRoom::StoreAsPersistent() {
  Room_TakeCarriedInstancesOff(this);
  for (CInstance* at = activeFirst; at != nullptr; at = at->roomNext) {
    if ((at->instanceFlags & kStaysLinked) != 0) continue;
    Object_RemoveInstance(at->object, at);
    // The layer id stays set, so the instance finds its layer again when the room is entered.
    const int32_t layerId = at->layerId;
    if (g_RoomHooks.removeInstance != nullptr) g_RoomHooks.removeInstance(this, at);
    at->layerId = layerId;
    InstanceIdMap_Remove(at);
  }
}

// Runs once the room is the current room again: the spatial tree is rebuilt from it.
void CRoom::RestoreFromPersistent() {
  for (CInstance* at = activeFirst; at != nullptr; at = at->roomNext) {
    if ((at->instanceFlags & kStaysLinked) != 0) continue;
    Object_AddInstance(at->object, at);
    if (g_RoomHooks.createPhysicsBody != nullptr) g_RoomHooks.createPhysicsBody(at, this);
    InstanceIdMap_Add(at);
  }
  for (CInstance* at = deactivatedFirst; at != nullptr; at = at->roomNext) {
    if (g_RoomHooks.createPhysicsBody != nullptr) g_RoomHooks.createPhysicsBody(at, this);
  }
  InstanceTree_Rebuild(false);
}
